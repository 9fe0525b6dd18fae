import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Navigate, useNavigate } from 'react-router';
import { notifyAction } from '../../bridge/native-dialogs';
import { useAuth } from '../../foundation/auth/use-auth';
import { useThemeLayout } from '../../foundation/design-system/layout-metrics';
import { Spinner } from '../../foundation/design-system/spinner';
import {
  useCompleteOnboardingMutation,
  useOnboardingOptions,
  type OnboardingOptions,
} from '../../foundation/resources/account/onboarding';
import { useTheme } from '../../foundation/theme/theme-provider';
import { deviceTimeZone } from '../practice-time/practice-time';
import { CountryPicker } from './country-picker';
import {
  canContinue,
  completionBody,
  effectiveFirstLanguage,
  effectiveLearntLanguage,
  firstUnansweredStep,
  initialAnswers,
  isBelowThreshold,
  LAST_STEP,
  maxInterests,
  maxPurposes,
  receiptRowOf,
  receiptRows,
  STEPS,
  toggleChoice,
  type OnboardingAnswers,
} from './onboarding-answers';
import { OnboardingReceipt } from './onboarding-receipt';
import { OnboardingShell } from './onboarding-shell';
import {
  ExamField,
  LanguageChoice,
  LevelChoice,
  MultipleChoice,
  PaletteChoice,
  RhythmChoice,
  useLanguageName,
  useOptionLabel,
} from './onboarding-steps';
import { Button } from '../../foundation/design-system';
import { routeTo } from '../../foundation/navigation/addresses';

/** The region of the device's locale ("en-GB" gives "GB"), or null. */
function deviceRegion(): string | null {
  try {
    const locale = typeof navigator === 'undefined' ? undefined : navigator.language;
    return locale ? (new Intl.Locale(locale).region ?? null) : null;
  } catch {
    return null;
  }
}

/** The eight questions a new learner answers before the first screen of the program. */
export function OnboardingScreen() {
  const theme = useTheme();
  const { t } = useTranslation('onboarding');
  const { user, isLoading } = useAuth();
  const options = useOnboardingOptions();

  if (isLoading) return null;
  // Signing out here discards the answers and leads back to sign-in.
  if (!user) return <Navigate to={routeTo.login()} replace />;
  // An answer without the lists of questions is as good as none.
  const usable =
    options.data && Array.isArray(options.data.nativeLanguages) && Array.isArray(options.data.purposes);
  const centred = (child: ReactNode) => (
    <main
      style={{
        flex: 1,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        color: theme.colors.inkMuted,
        backgroundColor: theme.colors.background,
      }}
    >
      {child}
    </main>
  );
  if (options.isError || (options.isSuccess && !usable)) {
    return centred(
      <Button
        onPress={() => void options.refetch()}
        style={{
          fontFamily: theme.fonts.base,
          fontSize: 14,
          color: theme.colors.ink,
        }}
      >
        {t('loadFailed')}
      </Button>,
    );
  }
  if (!options.data || !usable) return centred(<Spinner />);
  return <OnboardingSteps options={options.data} />;
}

function OnboardingSteps({ options }: { options: OnboardingOptions }) {
  const { t, i18n } = useTranslation('onboarding');
  const navigate = useNavigate();
  const layout = useThemeLayout();
  const complete = useCompleteOnboardingMutation();
  const languageName = useLanguageName();
  const optionLabel = useOptionLabel();
  const interfaceLanguage = i18n.resolvedLanguage ?? i18n.language;
  const [answers, setAnswers] = useState<OnboardingAnswers>(() => initialAnswers(deviceRegion()));
  const [stepIndex, setStepIndex] = useState(0);
  const [failed, setFailed] = useState(false);
  const step = STEPS[stepIndex]!;
  const change = (patch: Partial<OnboardingAnswers>) => setAnswers((current) => ({ ...current, ...patch }));

  const finish = () => {
    const missing = firstUnansweredStep(answers, options, interfaceLanguage);
    if (missing !== null) {
      setStepIndex(missing);
      return;
    }
    setFailed(false);
    complete.mutate(completionBody(answers, options, interfaceLanguage, deviceTimeZone()), {
      onSuccess: () => {
        void navigate(routeTo.home(), { replace: true });
        notifyAction({
          title: t('languageNotice.title'),
          message: t('languageNotice.body'),
        });
      },
      onError: () => setFailed(true),
    });
  };
  const next = () => (stepIndex >= LAST_STEP ? finish() : setStepIndex(Math.min(stepIndex + 1, LAST_STEP)));
  const skip = () => {
    const row = receiptRowOf(step);
    if (row && !answers.declined.includes(row)) change({ declined: [...answers.declined, row] });
    next();
  };

  const rows = receiptRows(answers, options, interfaceLanguage, {
    languageName,
    optionLabel: (kind, code) => {
      const option = options[kind].find((item) => item.code === code);
      return option ? optionLabel(option) : code;
    },
    words: (count) => t('receipt.values.words', { count }),
    separator: t('receipt.values.separator'),
  });
  const learntName = languageName(effectiveLearntLanguage(answers, options));
  const purposeCap = maxPurposes(options);
  const interestCap = maxInterests(options);
  const skippable = step === 'interests' || step === 'rhythm' || step === 'colour';

  const body = (() => {
    switch (step) {
      case 'country':
        return <CountryPicker value={answers.country} onChange={(country) => change({ country })} />;
      case 'language':
        return (
          <LanguageChoice
            languages={options.nativeLanguages}
            chosen={effectiveFirstLanguage(answers, options, interfaceLanguage)}
            onChoose={(firstLanguage) => change({ firstLanguage })}
          />
        );
      case 'targetLanguage':
        return (
          <LanguageChoice
            languages={options.targetLanguages}
            chosen={answers.learntLanguage}
            onChoose={(learntLanguage) => change({ learntLanguage })}
            note={t('targetLanguage.immersion')}
          />
        );
      case 'purpose':
        return (
          <>
            <MultipleChoice
              options={options.purposes}
              chosen={answers.purposes}
              cap={purposeCap}
              onToggle={(code) =>
                change({
                  purposes: toggleChoice(answers.purposes, code, purposeCap),
                })
              }
              metaOf={(position) => (position === 0 ? t('purpose.primary') : t('purpose.secondary'))}
            />
            {answers.purposes.includes('exam') && (
              <ExamField value={answers.examCode} onChange={(examCode) => change({ examCode })} />
            )}
          </>
        );
      case 'level':
        return (
          <LevelChoice
            levels={options.proficiencyLevels}
            chosen={answers.level}
            onChoose={(level) => change({ level, belowThresholdAcknowledged: false })}
            belowThreshold={isBelowThreshold(answers.level, options)}
            acknowledged={answers.belowThresholdAcknowledged}
            onAcknowledge={(belowThresholdAcknowledged) => change({ belowThresholdAcknowledged })}
            languageName={learntName}
          />
        );
      case 'interests':
        return (
          <MultipleChoice
            options={options.interests}
            chosen={answers.interests}
            cap={interestCap}
            onToggle={(code) =>
              change({
                interests: toggleChoice(answers.interests, code, interestCap),
              })
            }
          />
        );
      case 'rhythm':
        return (
          <RhythmChoice
            goal={answers.dailyGoal}
            onGoal={(dailyGoal) => change({ dailyGoal })}
            time={answers.practiceTime}
            onTime={(practiceTime) => change({ practiceTime })}
          />
        );
      case 'colour':
        return <PaletteChoice chosen={answers.palette} onChoose={(palette) => change({ palette })} />;
    }
  })();

  const hintValues =
    step === 'purpose' ? { max: purposeCap } : step === 'interests' ? { max: interestCap } : {};
  return (
    <OnboardingShell
      stepIndex={stepIndex}
      stepCount={STEPS.length}
      title={t(`${step}.title`, { language: learntName })}
      hint={t(`${step}.hint`, hintValues)}
      receipt={
        <OnboardingReceipt
          rows={rows}
          activeKey={receiptRowOf(step)}
          isStamped={stepIndex === LAST_STEP}
          isCompact={!layout.isTablet}
          isDense={layout.isShortScreen}
        />
      }
      canContinue={canContinue(step, answers, options, interfaceLanguage)}
      onBack={stepIndex > 0 ? () => setStepIndex(stepIndex - 1) : undefined}
      onNext={next}
      onSkip={skippable ? skip : undefined}
      isBusy={complete.isPending}
      nextLabel={stepIndex === LAST_STEP ? t('finish') : undefined}
      failure={failed ? t('saveFailed') : null}
    >
      {body}
    </OnboardingShell>
  );
}
