// One practice session on screen: the item in its view, the progress strip, the controls, and
// the result once the session is completed.
import { createElement, useCallback, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { resolveErrorMessage } from '../../foundation/api/api-error';
import { useAuth } from '../../foundation/auth/use-auth';
import {
  AppBottomSheet,
  Button,
  contentColumnStyle,
  typography,
  useThemeLayout,
} from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { resolveInitial } from '../../foundation/design-system/interaction';
import { useSpeak, type SpeechLanguage } from '../../foundation/design-system/speech';
import { SideRail } from '../../foundation/navigation/side-rail';
import { useLearningLanguages } from '../../foundation/resources/account/preferences';
import type { ExerciseSession } from '../../foundation/resources/practice/practice-records';
import type { ItemResult } from '../../foundation/stores/practice-store';
import { useTheme } from '../../foundation/theme/theme-provider';
import { buildPromptExcerpt, getExerciseTypeTitle, runnerControlsOf } from '../exercise-types';
import { correctText, type Submission } from '../exercises/exercise-view';
import { viewOf } from '../exercises/exercise-views';
import { UnsupportedExerciseCard } from '../exercises/unsupported-card';
import { ReportIssueSheet, type ExerciseItemReportTarget } from '../../wordbank';
import { PracticeResult } from './practice-result';
import { RunnerControls } from './runner-controls';
import { usePracticeRun } from './use-practice-run';
import { useBackFromPractice, useLeavePractice } from './practice-navigation';
import { routeTo } from '../../foundation/navigation/addresses';

const MAX_HINTS = 3;

function ProgressStrip({
  count,
  results,
  current,
  height,
}: {
  count: number;
  results: Readonly<Record<number, ItemResult>>;
  current: number;
  height: number;
}) {
  const theme = useTheme();
  const colourOf = (result: ItemResult | undefined) =>
    result === undefined
      ? theme.colors.ink
      : result === 'pending'
        ? theme.colors.inkMuted
        : result
          ? theme.colors.positive
          : theme.colors.danger;
  return (
    <div role="list" aria-label="progress" style={{ display: 'flex', gap: 4 }}>
      {Array.from({ length: count }, (_, index) => {
        const result = results[index];
        const state =
          result === undefined ? 'open' : result === 'pending' ? 'pending' : result ? 'correct' : 'wrong';
        return (
          <div
            key={index}
            role="listitem"
            data-result={state}
            aria-current={index === current ? 'step' : undefined}
            style={{
              flex: 1,
              height,
              borderRadius: height / 2,
              backgroundColor: colourOf(result),
              opacity: result !== undefined || index === current ? 1 : 0.12,
            }}
          />
        );
      })}
    </div>
  );
}

export function PracticeRunner({ session }: { session: ExerciseSession }) {
  const { t, i18n } = useTranslation('practices');
  const { t: errorText } = useTranslation('errors');
  const theme = useTheme();
  const layout = useThemeLayout();
  const navigate = useNavigate();
  const { user } = useAuth();
  const leave = useLeavePractice();
  const back = useBackFromPractice();
  const run = usePracticeRun(session, { onLeave: leave });
  const { state, currentItem, dispatch } = run;
  const checkRef = useRef<(() => void) | null>(null);
  // The item being reported, kept from when the flag was pressed: the run may move on meanwhile.
  const [reported, setReported] = useState<ExerciseItemReportTarget | null>(null);
  const { targetLanguage } = useLearningLanguages();
  const speech = useSpeak(targetLanguage as SpeechLanguage);

  const onCanCheckChange = useCallback(
    (value: boolean) => {
      dispatch({ type: 'canCheck', value });
    },
    [dispatch],
  );
  const itemId = currentItem?.id;
  const onLivesChange = useCallback(
    (left: number, limit: number) => {
      if (itemId) dispatch({ type: 'lives', itemId, left, limit });
    },
    [dispatch, itemId],
  );

  const firstTypeTitle = getExerciseTypeTitle(session.items[0]?.type ?? null);

  if (run.completion) {
    return (
      <PracticeResult
        sessionId={session.id}
        title={firstTypeTitle}
        scorePercent={run.completion.score}
        completionTimeMs={run.completion.completionTimeMs}
        countsTowardLeaderboard={run.completion.countsTowardLeaderboard}
        streakCredited={run.completion.streakCredited}
        currentStreak={run.completion.currentStreak}
        onPressMistakes={() =>
          navigate(
            routeTo.practiceMistakes({ title: t('runner.mistakesRouteTitle', { type: firstTypeTitle }) }),
          )
        }
        onPressBackToList={leave}
      />
    );
  }

  if (session.items.length === 0 || !currentItem) {
    return (
      <div
        style={{
          flex: 1,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          padding: 24,
          color: theme.colors.ink,
        }}
      >
        <p style={{ opacity: 0.7, textAlign: 'center' }}>{t('runner.noItems')}</p>
      </div>
    );
  }

  const item = currentItem;
  const View = viewOf(item);
  const controls = View ? runnerControlsOf(item.type) : { check: false, giveUp: false, hint: false };
  const feedback = state.feedback?.itemId === item.id ? state.feedback.result : null;
  const completing = state.completion === 'wanted' || state.completion === 'sending';
  const isSubmitting = state.attemptInFlight !== null || completing;
  const word = typeof item.answerKey?.correctAnswer === 'string' ? item.answerKey.correctAnswer : '';
  const hintBudget = controls.hint ? Math.min(MAX_HINTS, Array.from(word).length) : 0;
  const lives = state.lives?.itemId === item.id ? state.lives : null;
  const excerpt = buildPromptExcerpt(item);

  const giveUp = () => {
    const submission: Submission = {
      submittedAnswer: { answer: '' },
      question: excerpt,
      submittedText: t('runner.noAnswer'),
      describeCorrectAnswer: correctText,
    };
    void run.submit(submission);
  };

  // The filter's name of the type, else its own title text: the shared title falls back to
  // "Practice" for the types it does not name, which would read "PRACTICE · PRACTICE".
  const typeName = t(`filter.type.${item.type}` as 'filter.type.Flashcard', {
    defaultValue: t(`type.title.${item.type}` as 'type.title.Flashcard', {
      defaultValue: getExerciseTypeTitle(item.type),
    }),
  }).toLocaleUpperCase(i18n.language);
  const position = `${state.currentItemIndex + 1} / ${session.items.length}`;
  const error = state.error && (
    <div
      role="alert"
      style={{
        color: theme.colors.danger,
        margin: '0 0 12px',
        display: 'flex',
        gap: 16,
        alignItems: 'center',
      }}
    >
      <span>{resolveErrorMessage(state.error, errorText)}</span>
      {!feedback && state.attemptInFlight === null && state.completion === 'running' && (
        <Button variant="text" onPress={run.resend} style={{ color: theme.colors.danger }}>
          {t('detail.retry')}
        </Button>
      )}
    </div>
  );

  const exercise = View ? (
    // Keyed by the item, so every item gets a view with its own fresh state. The view only
    // fills checkRef in; the runner reads it when Check is pressed, never while rendering.
    // eslint-disable-next-line react-hooks/refs
    createElement(View, {
      key: item.id,
      item,
      feedback,
      isSubmitting,
      onSubmit: run.submit,
      checkRef,
      onCanCheckChange,
      onLivesChange,
      hintCount: state.hintCount,
    })
  ) : (
    <UnsupportedExerciseCard key={item.id} itemType={item.type} onSkip={() => void run.skip()} />
  );

  const runnerControls = (direction: 'row' | 'column') => (
    <RunnerControls
      direction={direction}
      controls={controls}
      canCheck={state.canCheck}
      onCheck={() => checkRef.current?.()}
      hintsLeft={hintBudget - state.hintCount}
      onHint={() => dispatch({ type: 'hint', budget: hintBudget })}
      lives={lives}
      canGiveUp={!feedback && !isSubmitting}
      onGiveUp={giveUp}
    />
  );
  const hasControls = controls.check || controls.giveUp || controls.hint || lives !== null;
  const speaker = speech.isSupported && (
    <Button
      variant="icon"
      aria-label="speak"
      style={{ padding: 6, opacity: speech.isSpeaking ? 0.9 : 0.45 }}
      onPress={() => speech.speak(excerpt)}
    >
      <Icon name="volume-high" size={18} color={theme.colors.ink} />
    </Button>
  );
  const labelStyle: CSSProperties = { fontSize: 11, fontWeight: 800, letterSpacing: 2.5, opacity: 0.5 };
  const flag = (opacity: number) => (
    <Button
      variant="icon"
      aria-label="report"
      style={{ padding: 6, opacity }}
      onPress={() =>
        setReported({
          targetType: 'exercise_item',
          targetId: item.id,
          exerciseType: getExerciseTypeTitle(item.type),
          promptExcerpt: excerpt,
        })
      }
    >
      <Icon name="flag" size={18} color={theme.colors.ink} />
    </Button>
  );
  const backArrow = (
    <Button variant="icon" aria-label="back" style={{ padding: 6 }} onPress={back}>
      <Icon name="arrow-left" size={18} color={theme.colors.ink} />
    </Button>
  );
  const reportSheet = (
    <AppBottomSheet
      visible={reported !== null}
      onClose={() => setReported(null)}
      snapPoints={['96%']}
      label="Report"
    >
      {reported && (
        <ReportIssueSheet key={reported.targetId} target={reported} onDismiss={() => setReported(null)} />
      )}
    </AppBottomSheet>
  );

  if (layout.isTablet) {
    return (
      <div
        style={{
          display: 'flex',
          flex: 1,
          minHeight: 0,
          color: theme.colors.ink,
          backgroundColor: theme.colors.background,
        }}
      >
        <SideRail userInitial={resolveInitial(user, i18n.language)} />
        <div style={{ flex: 1, overflowY: 'auto', display: 'flex', gap: 24, padding: '44px 24px 30px' }}>
          <div style={{ width: 118, flexShrink: 0 }} />
          <main aria-label={typeName} style={{ flex: 1, maxWidth: 1040, minWidth: 0, margin: '0 auto' }}>
            <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
              {backArrow}
              <span style={{ ...labelStyle, flex: 1 }}>
                {t('runner.crumb')} · {typeName}
              </span>
              <span data-testid="runner-position" style={labelStyle}>
                {position}
              </span>
            </div>
            <div style={{ margin: '14px 0 12px' }}>
              <ProgressStrip
                count={session.items.length}
                results={state.itemResults}
                current={state.currentItemIndex}
                height={8}
              />
            </div>
            {error}
            {exercise}
            <div style={{ marginTop: 16, display: 'flex', gap: 8 }}>
              {speaker}
              {flag(0.45)}
            </div>
          </main>
          <div style={{ width: 118, flexShrink: 0, paddingTop: 60 }}>{runnerControls('column')}</div>
        </div>
        {reportSheet}
      </div>
    );
  }

  return (
    <div
      style={{
        flex: 1,
        overflowY: 'auto',
        padding: '64px 20px 40px',
        color: theme.colors.ink,
        backgroundColor: theme.colors.background,
      }}
    >
      <main aria-label={typeName} style={contentColumnStyle}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 12, marginBottom: 24 }}>
          {backArrow}
          <span
            data-testid="runner-position"
            style={{ flex: 1, fontSize: typography.size.caption, fontWeight: 800, opacity: 0.6 }}
          >
            {position}
          </span>
          {flag(0.5)}
        </div>
        <div style={{ marginBottom: 24 }}>
          <ProgressStrip
            count={session.items.length}
            results={state.itemResults}
            current={state.currentItemIndex}
            height={6}
          />
        </div>
        {error}
        {exercise}
        {hasControls && <div style={{ marginTop: 28 }}>{runnerControls('row')}</div>}
      </main>
      {reportSheet}
    </div>
  );
}
