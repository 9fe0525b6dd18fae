import { AnimatePresence, motion } from 'motion/react';
import { useEffect, useState, type CSSProperties } from 'react';
import { useReducedMotion } from '../../foundation/theme/use-reduced-motion';

export interface RollingWordProps {
  words: readonly string[];
  /** One colour per word. */
  colors?: readonly string[];
  style?: CSSProperties;
  intervalMs?: number;
}

const ROLL_MS = 240;
const ROLL_DISTANCE = 16;
// Quadratic easing curves.
const EASE_IN_QUAD = [0.55, 0.085, 0.68, 0.53] as const;
const EASE_OUT_QUAD = [0.25, 0.46, 0.45, 0.94] as const;

/**
 * One word at a time, rolling up to the next every `intervalMs`. The box is as wide as the word
 * it shows (the leaving word until it has gone), so the text after it follows each word closely:
 * a suffix such as French "-le" or Italian "la" joins the word it belongs to.
 */
export function RollingWord({ words, colors, style, intervalMs = 2200 }: RollingWordProps) {
  const reducedMotion = useReducedMotion();
  // A new list, pace or motion setting restarts the roll at the first word.
  const restartKey = `${words.join('\u0000')}|${intervalMs}|${reducedMotion}`;
  const [roll, setRoll] = useState({ key: restartKey, index: 0 });
  const index = roll.key === restartKey ? roll.index : 0;
  const count = words.length;

  useEffect(() => {
    if (count < 2) return;
    const timer = setInterval(
      () =>
        setRoll((current) => ({
          key: restartKey,
          index: ((current.key === restartKey ? current.index : 0) + 1) % count,
        })),
      intervalMs,
    );
    return () => clearInterval(timer);
  }, [restartKey, intervalMs, count]);

  const current = words.length === 0 ? '' : words[index % words.length]!;
  const color = colors?.[index % words.length];
  const cell: CSSProperties = { gridArea: '1 / 1', whiteSpace: 'pre' };

  return (
    <span
      style={{
        ...style,
        display: 'inline-grid',
        overflow: 'hidden',
        verticalAlign: 'bottom',
      }}
    >
      <AnimatePresence initial={false} mode="wait">
        <motion.span
          key={`${index}-${current}`}
          data-rolling-word=""
          style={{ ...cell, color }}
          initial={reducedMotion ? false : { y: ROLL_DISTANCE, opacity: 0 }}
          animate={{
            y: 0,
            opacity: 1,
            transition: { duration: ROLL_MS / 1000, ease: EASE_OUT_QUAD },
          }}
          exit={
            reducedMotion
              ? { opacity: 0, transition: { duration: 0 } }
              : {
                  y: -ROLL_DISTANCE,
                  opacity: 0,
                  transition: { duration: ROLL_MS / 1000, ease: EASE_IN_QUAD },
                }
          }
        >
          {current}
        </motion.span>
      </AnimatePresence>
    </span>
  );
}
