import { useEffect, useState } from 'react';
import { useTheme } from '../../foundation/theme/theme-provider';
import { useReducedMotion } from '../../foundation/theme/use-reduced-motion';

const WORD = 'KORVEL';
// L reveals the next letter, H draws the next part of the figure.
const STEPS = ['L', 'H', 'L', 'L', 'H', 'L', 'H', 'L', 'L'] as const;
const TICK_MS = 650;
// The nine steps, then three ticks of the finished picture.
const CYCLE = STEPS.length + 3;

/** How many letters and figure parts show after `stepCount` steps. */
function hangmanProgress(stepCount: number): {
  letters: number;
  parts: number;
} {
  const done = STEPS.slice(0, Math.min(stepCount, STEPS.length));
  return {
    letters: done.filter((step) => step === 'L').length,
    parts: done.filter((step) => step === 'H').length,
  };
}

/** A hangman game that spells the product's name, played over and over. */
export function BrandHangman() {
  const theme = useTheme();
  const reducedMotion = useReducedMotion();
  const [counter, setCounter] = useState(0);

  useEffect(() => {
    if (reducedMotion) return;
    const timer = setInterval(() => setCounter((value) => (value + 1) % CYCLE), TICK_MS);
    return () => clearInterval(timer);
  }, [reducedMotion]);

  const { letters, parts } = hangmanProgress(reducedMotion ? STEPS.length : counter);
  const solved = letters === WORD.length;
  const gallows = {
    stroke: theme.colors.inkFaint,
    strokeWidth: 5,
    strokeLinecap: 'round' as const,
  };
  const figure = {
    stroke: theme.colors.inkMuted,
    strokeWidth: 3,
    strokeLinecap: 'round' as const,
    fill: 'none',
  };

  return (
    <div
      data-testid="brand-hangman"
      style={{ display: 'flex', flexDirection: 'column', alignItems: 'center' }}
    >
      <svg width={190} height={150} viewBox="0 0 200 150" aria-hidden>
        <line x1={20} y1={142} x2={120} y2={142} {...gallows} />
        <line x1={52} y1={142} x2={52} y2={18} {...gallows} />
        <line x1={52} y1={18} x2={132} y2={18} {...gallows} />
        <line x1={132} y1={18} x2={132} y2={38} {...gallows} strokeWidth={3} />
        {parts >= 1 && <circle cx={132} cy={50} r={11} {...figure} />}
        {parts >= 2 && <line x1={132} y1={61} x2={132} y2={98} {...figure} />}
        {parts >= 3 && (
          <>
            <line x1={132} y1={70} x2={115} y2={86} {...figure} />
            <line x1={132} y1={70} x2={149} y2={86} {...figure} />
          </>
        )}
      </svg>
      <div style={{ display: 'flex', gap: 8, marginTop: 14 }} aria-label={WORD}>
        {Array.from(WORD).map((letter, index) => {
          const revealed = index < letters;
          return (
            <span
              key={index}
              aria-hidden
              style={{
                width: 30,
                height: 42,
                boxSizing: 'border-box',
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
                borderBottom: `3px solid ${revealed ? theme.colors.inkMuted : theme.colors.inkFaint}`,
                fontFamily: theme.fonts.base,
                fontSize: 21,
                fontWeight: 900,
                color: solved ? theme.colors.warning : theme.colors.ink,
              }}
            >
              <span style={{ visibility: revealed ? 'visible' : 'hidden' }}>{letter}</span>
            </span>
          );
        })}
      </div>
    </div>
  );
}
