// The looks every exercise view shares: cards, answer tiles, the section caption, the feedback
// panel and the small bounce or shake a card makes when its grading arrives.
import { useEffect, useState, type CSSProperties, type ReactNode } from 'react';
import { typography, useReducedMotion } from '../../foundation/design-system';
import { applyOpacity } from '../../foundation/theme/color-math';
import { toCssStyle } from '../../foundation/theme/css-style';
import type { Theme } from '../../foundation/theme/theme-object';
import { useTheme } from '../../foundation/theme/theme-provider';
import type { AttemptResult, ExerciseType } from '../../foundation/resources/practice/practice-records';

export type TileState = 'idle' | 'selected' | 'correct' | 'wrong';

const PHRASE_TYPES: ReadonlySet<string> = new Set([
  'PhraseRecognition',
  'PhraseOrder',
  'PhraseVanishingCue',
  'PhraseProduction',
  'PhraseSlotSwap',
]);

export const cardShadowStyle = (theme: Theme): CSSProperties =>
  toCssStyle(theme.cardShadow(theme.colors.shadow, 5, 1));

export const cardBorderStyle = (theme: Theme): CSSProperties => ({
  border: `0.35px solid ${theme.colors.inkFaint}`,
});

export const questionCardStyle = (theme: Theme): CSSProperties => ({
  backgroundColor: theme.colors.background,
  borderRadius: 24,
  padding: 24,
  ...cardBorderStyle(theme),
  ...cardShadowStyle(theme),
});

/** The header and word cards of the pair views. */
export const pairCardStyle = (theme: Theme): CSSProperties => ({
  borderRadius: 24,
  padding: 20,
  backgroundColor: theme.colors.background,
  ...cardBorderStyle(theme),
  ...cardShadowStyle(theme),
});

/** The sunken panel under an answer that holds the right one. */
export const feedbackPanelStyle = (theme: Theme): CSSProperties => ({
  marginTop: 18,
  borderRadius: 16,
  padding: 16,
  backgroundColor: theme.colors.backgroundSunken,
  border: `0.6px solid ${theme.colors.inkFaint}`,
});

/** The rail that marks the phrase types' cards. */
export const familyRailStyle = (theme: Theme, type: ExerciseType): CSSProperties =>
  PHRASE_TYPES.has(type) ? { borderLeft: `4px solid ${theme.onGround(theme.accentAt(3).fill)}` } : {};

export function answerTileStyle(theme: Theme, state: TileState, lifted = true): CSSProperties {
  const edge = {
    correct: theme.colors.positive,
    wrong: theme.colors.danger,
    selected: theme.colors.ink,
    idle: theme.colors.inkFaint,
  }[state];
  const graded = state === 'correct' || state === 'wrong';
  return {
    border: `${state === 'idle' ? 0.2 : 0.5}px solid ${edge}`,
    backgroundColor: !lifted && graded ? applyOpacity(edge, 0.14) : theme.colors.background,
    ...(lifted ? toCssStyle(theme.cardShadow(state === 'idle' ? theme.colors.shadow : edge, 5, 1)) : {}),
  };
}

export const actionButtonStyle = (theme: Theme, color: string): CSSProperties => ({
  backgroundColor: color,
  ...cardBorderStyle(theme),
  ...cardShadowStyle(theme),
});

/** A section caption: small, spaced capitals at 45%. */
export function Caption({ children, style }: { children: ReactNode; style?: CSSProperties }) {
  const theme = useTheme();
  return (
    <div
      style={{
        fontSize: typography.size.caption,
        letterSpacing: typography.tracking.wider,
        fontWeight: typography.weight.bold,
        color: theme.colors.ink,
        opacity: 0.45,
        ...style,
      }}
    >
      {children}
    </div>
  );
}

/** The right answer under a typed or ordered answer, once the grading is back. */
export function FeedbackPanel({
  feedback,
  correctCaption,
  answerCaption,
}: {
  feedback: AttemptResult;
  correctCaption: string;
  answerCaption: string;
}) {
  const theme = useTheme();
  const answer = feedback.correctAnswer?.correctAnswer;
  return (
    <div role="status" style={feedbackPanelStyle(theme)}>
      <Caption>{feedback.isCorrect ? correctCaption : answerCaption}</Caption>
      <div style={{ marginTop: 6, fontSize: typography.size.title, fontWeight: typography.weight.bold }}>
        {typeof answer === 'string' ? answer : ''}
      </div>
    </div>
  );
}

const SHAKE_STEPS = [-8, 8, -6, 6, 0];
const SHAKE_STEP_MS = 55;

/**
 * The card's transform while a grading arrives: a short swell for a right answer, a shake for
 * a wrong one; nothing when the platform asks for reduced motion.
 */
export function useFeedbackAnimation(feedback: AttemptResult | null): CSSProperties {
  const reduced = useReducedMotion();
  const [transform, setTransform] = useState<{ value: string; ms: number }>({ value: 'none', ms: 0 });
  const isCorrect = feedback?.isCorrect;
  useEffect(() => {
    if (isCorrect === undefined || reduced) return;
    const steps: { value: string; ms: number }[] = isCorrect
      ? [
          { value: 'scale(1.06)', ms: 140 },
          { value: 'scale(1)', ms: 160 },
        ]
      : SHAKE_STEPS.map((x) => ({ value: `translateX(${x}px)`, ms: SHAKE_STEP_MS }));
    try {
      navigator.vibrate?.(isCorrect ? 30 : [40, 60, 40]);
    } catch {
      // no haptics here
    }
    const timers: ReturnType<typeof setTimeout>[] = [];
    let at = 0;
    for (const step of steps) {
      timers.push(setTimeout(() => setTransform(step), at));
      at += step.ms;
    }
    return () => timers.forEach(clearTimeout);
  }, [isCorrect, reduced]);
  return { transform: transform.value, transition: `transform ${transform.ms}ms ease-out` };
}
