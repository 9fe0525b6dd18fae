// The round controls beside (wide) or under (narrow) the exercise: check or hint, the lives
// the view reports, and give up.
import { useTranslation } from 'react-i18next';
import { Button, typography } from '../../foundation/design-system';
import { useTheme } from '../../foundation/theme/theme-provider';
import type { RunnerControlSet } from '../exercise-types';
import { actionButtonStyle } from '../exercises/exercise-styles';

const BUTTON_SIZE = 58;

export interface RunnerControlsProps {
  controls: RunnerControlSet;
  canCheck: boolean;
  onCheck: () => void;
  hintsLeft: number;
  onHint: () => void;
  lives: { left: number; limit: number } | null;
  canGiveUp: boolean;
  onGiveUp: () => void;
  direction: 'row' | 'column';
}

function RoundControl({
  caption,
  fill,
  disabled,
  pressedDown,
  onPress,
  children,
}: {
  caption: string;
  fill: string;
  disabled?: boolean;
  pressedDown?: boolean;
  onPress?: () => void;
  children: React.ReactNode;
}) {
  const theme = useTheme();
  const ink = theme.inkOn(fill);
  const body = {
    ...actionButtonStyle(theme, fill),
    width: BUTTON_SIZE,
    height: BUTTON_SIZE,
    borderRadius: BUTTON_SIZE / 2,
    display: 'flex',
    flexDirection: 'column' as const,
    alignItems: 'center',
    justifyContent: 'center',
    color: ink,
    fontFamily: theme.fonts.base,
    opacity: disabled ? 0.3 : pressedDown ? 0.5 : 1,
    transform: pressedDown ? 'translateY(3px)' : undefined,
    ...(pressedDown ? { boxShadow: 'none' } : {}),
    cursor: onPress && !disabled && !pressedDown ? 'pointer' : 'default',
    padding: 0,
  };
  return (
    <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 8 }}>
      {onPress ? (
        <Button aria-label={caption} disabled={disabled || pressedDown} onPress={onPress} style={body}>
          {children}
        </Button>
      ) : (
        <div role="status" aria-label={caption} style={body}>
          {children}
        </div>
      )}
      <span aria-hidden style={{ fontSize: 9, fontWeight: 800, letterSpacing: 2, color: theme.colors.ink }}>
        {caption}
      </span>
    </div>
  );
}

export function RunnerControls(props: RunnerControlsProps) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  const { controls, lives } = props;
  return (
    <div
      style={{
        display: 'flex',
        flexDirection: props.direction,
        gap: props.direction === 'row' ? 34 : 26,
        justifyContent: 'center',
        alignItems: 'center',
      }}
    >
      {controls.check ? (
        <RoundControl
          caption={t('exercise.typedAnswer.check')}
          fill={theme.colors.positive}
          disabled={!props.canCheck}
          onPress={props.onCheck}
        >
          <i aria-hidden className="fa-solid fa-check" style={{ fontSize: 22 }} />
        </RoundControl>
      ) : (
        <RoundControl
          caption={t('runner.hintLabel')}
          fill={theme.colors.warning}
          disabled={!controls.hint}
          pressedDown={controls.hint && props.hintsLeft <= 0}
          onPress={props.onHint}
        >
          <i aria-hidden className="fa-solid fa-lightbulb" style={{ fontSize: 20 }} />
          {controls.hint && props.hintsLeft > 0 && (
            <span style={{ fontSize: 11, fontWeight: typography.weight.black }}>{props.hintsLeft}</span>
          )}
        </RoundControl>
      )}
      {lives && (
        <RoundControl caption={t('runner.livesLabel')} fill={theme.accentAt(3).fill}>
          <span
            style={{
              fontSize: 16,
              fontWeight: 900,
              color: lives.left <= 1 ? theme.colors.danger : theme.accentAt(3).ink,
            }}
          >
            {lives.left}/{lives.limit}
          </span>
        </RoundControl>
      )}
      <RoundControl
        caption={t('runner.giveUpLabel')}
        fill={theme.colors.danger}
        disabled={!controls.giveUp || !props.canGiveUp}
        onPress={props.onGiveUp}
      >
        <i aria-hidden className="fa-solid fa-eye" style={{ fontSize: 20 }} />
      </RoundControl>
    </div>
  );
}
