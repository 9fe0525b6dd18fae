import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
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
const EASE_IN_QUAD = 'cubic-bezier(0.55, 0.085, 0.68, 0.53)';
const EASE_OUT_QUAD = 'cubic-bezier(0.25, 0.46, 0.45, 0.94)';

const SHOWN: Keyframe = { transform: 'none', opacity: 1 };
const ABOVE: Keyframe = { transform: `translateY(${-ROLL_DISTANCE}px)`, opacity: 0 };
const BELOW: Keyframe = { transform: `translateY(${ROLL_DISTANCE}px)`, opacity: 0 };

/**
 * One word at a time, rolling up to the next every `intervalMs`: the word shown rolls up and out,
 * then the next rolls in from below. The box is as wide as the word it shows (the leaving word
 * until it has gone), so the text after it follows each word closely: a suffix such as French
 * "-le" or Italian "la" joins the word it belongs to.
 *
 * One element whose text changes, moved by the platform's animations: the sign-in screen shows
 * it for as long as it is open, and a new animated element per roll left the page's memory
 * growing roll after roll.
 */
export function RollingWord({ words, colors, style, intervalMs = 2200 }: RollingWordProps) {
  const reducedMotion = useReducedMotion();
  // A new list, pace or motion setting restarts the roll at the first word.
  const restartKey = `${words.join('\u0000')}|${intervalMs}|${reducedMotion}`;
  const [roll, setRoll] = useState({ key: restartKey, index: 0 });
  const index = roll.key === restartKey ? roll.index : 0;
  const count = words.length;
  const cellRef = useRef<HTMLSpanElement>(null);
  // The way out of the word shown, kept until the next word starts its way in.
  const leaving = useRef<Animation | null>(null);

  useEffect(() => {
    if (count < 2) return;
    const step = () =>
      setRoll((current) => ({
        key: restartKey,
        index: ((current.key === restartKey ? current.index : 0) + 1) % count,
      }));
    const timer = setInterval(() => {
      const cell = cellRef.current;
      if (reducedMotion || typeof cell?.animate !== 'function') return step();
      leaving.current = cell.animate([SHOWN, ABOVE], {
        duration: ROLL_MS,
        easing: EASE_IN_QUAD,
        fill: 'forwards',
      });
      leaving.current.finished.then(step, () => {});
    }, intervalMs);
    return () => {
      clearInterval(timer);
      leaving.current?.cancel();
      leaving.current = null;
    };
  }, [restartKey, intervalMs, count, reducedMotion]);

  // The next word rolls in once it is in place; the first one shows at once.
  const shownIndex = useRef(index);
  useLayoutEffect(() => {
    if (shownIndex.current === index) return;
    shownIndex.current = index;
    leaving.current?.cancel();
    leaving.current = null;
    const cell = cellRef.current;
    if (reducedMotion || typeof cell?.animate !== 'function') return;
    const entering = cell.animate([BELOW, SHOWN], { duration: ROLL_MS, easing: EASE_OUT_QUAD });
    return () => entering.cancel();
  }, [index, reducedMotion]);

  const current = words.length === 0 ? '' : words[index % words.length]!;
  const color = colors?.[index % words.length];

  return (
    <span
      style={{
        ...style,
        display: 'inline-grid',
        overflow: 'hidden',
        verticalAlign: 'bottom',
      }}
    >
      <span ref={cellRef} data-rolling-word="" style={{ gridArea: '1 / 1', whiteSpace: 'pre', color }}>
        {current}
      </span>
    </span>
  );
}
