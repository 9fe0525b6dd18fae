import type { CSSProperties, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { CONTENT_MAX_WIDTH, useThemeLayout } from '../../foundation/design-system/layout-metrics';
import { Spinner } from '../../foundation/design-system/spinner';
import { desktopChromeClearance } from '../../foundation/desktop-chrome/desktop-window-controls';
import { radii } from '../../foundation/theme/scales';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useTheme } from '../../foundation/theme/theme-provider';
import { Button } from '../../foundation/design-system';

export interface OnboardingShellProps {
  stepIndex: number;
  stepCount: number;
  title: string;
  hint: string;
  children: ReactNode;
  receipt?: ReactNode;
  canContinue: boolean;
  onBack?: () => void;
  onNext: () => void;
  onSkip?: () => void;
  isBusy: boolean;
  nextLabel?: string;
  /** Shown under the step, in the danger colour. */
  failure?: string | null;
}

/** The frame of every onboarding step: navigation, progress, the question and the main button. */
export function OnboardingShell({
  stepIndex,
  stepCount,
  title,
  hint,
  children,
  receipt,
  canContinue,
  onBack,
  onNext,
  onSkip,
  isBusy,
  nextLabel,
  failure,
}: OnboardingShellProps) {
  const theme = useTheme();
  const { t } = useTranslation('onboarding');
  const { isTablet } = useThemeLayout();
  const { colors } = theme;
  const enabled = canContinue && !isBusy;
  const twoColumns = isTablet && receipt !== undefined;

  const link: CSSProperties = {
    border: 'none',
    background: 'none',
    padding: 0,
    fontFamily: theme.fonts.base,
    fontSize: 13,
    color: colors.inkMuted,
    cursor: 'pointer',
    whiteSpace: 'pre',
  };

  const button = (
    <div style={{ paddingTop: 12 }}>
      {failure && (
        <p role="alert" style={{ margin: '0 0 10px', fontSize: 13, color: colors.danger }}>
          {failure}
        </p>
      )}
      <Button
        data-testid="onboarding-next"
        disabled={!enabled}
        aria-busy={isBusy}
        onPress={onNext}
        style={{
          width: '100%',
          height: 52,
          borderRadius: radii.card,
          backgroundColor: colors.ink,
          color: theme.inkOn(colors.ink),
          opacity: enabled ? 1 : 0.35,
          cursor: enabled ? 'pointer' : 'default',
          fontFamily: theme.fonts.base,
          fontSize: 15,
          fontWeight: 800,
        }}
      >
        {isBusy ? <Spinner /> : (nextLabel ?? t('next'))}
      </Button>
    </div>
  );

  const question = (
    <>
      <h1
        style={{
          margin: '18px 0 6px',
          fontSize: 26,
          fontWeight: 700,
          color: colors.ink,
          ...toCssStyle(theme.engrave()),
        }}
      >
        {title}
      </h1>
      <p style={{ margin: '0 0 18px', fontSize: 14, color: colors.inkMuted }}>{hint}</p>
      {children}
    </>
  );

  return (
    <main
      data-testid="onboarding-screen"
      data-step={stepIndex}
      style={{
        flex: 1,
        minHeight: 0,
        height: '100%',
        display: 'flex',
        flexDirection: 'column',
        boxSizing: 'border-box',
        padding: isTablet ? '24px 40px' : '16px 20px',
        backgroundColor: colors.background,
        fontFamily: theme.fonts.base,
        color: colors.ink,
      }}
    >
      <div
        style={{
          width: '100%',
          maxWidth: twoColumns ? 1100 : CONTENT_MAX_WIDTH,
          margin: '0 auto',
          display: 'flex',
          flexDirection: 'column',
          flex: 1,
          minHeight: 0,
        }}
      >
        <nav
          data-testid="onboarding-top-row"
          style={{
            minHeight: 28,
            marginTop: desktopChromeClearance(),
            display: 'grid',
            gridTemplateColumns: '1fr auto 1fr',
            alignItems: 'center',
          }}
        >
          <span>
            {onBack && (
              <Button style={link} onPress={onBack}>
                {'←  '}
                {t('back')}
              </Button>
            )}
          </span>
          <span style={{ fontSize: 13, color: colors.inkMuted }}>
            {t('progress', { current: stepIndex + 1, total: stepCount })}
          </span>
          <span style={{ textAlign: 'right' }}>
            {onSkip && (
              <Button style={link} onPress={onSkip}>
                {t('skip')}
                {'  →'}
              </Button>
            )}
          </span>
        </nav>
        <div
          style={{
            height: 3,
            backgroundColor: colors.backgroundSunken,
            marginTop: 8,
            borderRadius: 2,
          }}
        >
          <div
            role="progressbar"
            aria-valuenow={stepIndex + 1}
            aria-valuemax={stepCount}
            style={{
              height: 3,
              width: `${((stepIndex + 1) / stepCount) * 100}%`,
              backgroundColor: colors.ink,
              borderRadius: 2,
            }}
          />
        </div>
        {twoColumns ? (
          <div style={{ display: 'flex', gap: 24, flex: 1, minHeight: 0 }}>
            <div
              style={{
                flex: 1.05,
                display: 'flex',
                flexDirection: 'column',
                justifyContent: 'center',
              }}
            >
              {receipt}
            </div>
            <div
              style={{
                flex: 1,
                display: 'flex',
                flexDirection: 'column',
                minHeight: 0,
              }}
            >
              <div style={{ flex: 1, overflowY: 'auto', paddingBottom: 8 }}>{question}</div>
              {button}
            </div>
          </div>
        ) : (
          <>
            <div
              style={{
                flex: 1,
                overflowY: 'auto',
                minHeight: 0,
                paddingBottom: 8,
              }}
            >
              {question}
              {receipt && <div style={{ marginTop: 20 }}>{receipt}</div>}
            </div>
            {button}
          </>
        )}
      </div>
    </main>
  );
}
