// A line that types its phrases one after another, deleting each before the next.
import { useEffect, useState } from 'react';
import { useReducedMotion } from '../../foundation/design-system';

const TYPE_MS = 55;
const DELETE_MS = 28;
const HOLD_MS = 2600;
const EMPTY_MS = 500;
const CURSOR = '▏';

export interface TypewriterState {
  phrase: number;
  typed: number;
  deleting: boolean;
}

/** The next state of the typewriter and how long to wait before it; null when it rests. */
function nextTypewriterStep(
  state: TypewriterState,
  phrases: readonly string[],
): { state: TypewriterState; delay: number } | null {
  const length = Array.from(phrases[state.phrase] ?? '').length;
  if (!state.deleting) {
    if (state.typed < length) return { state: { ...state, typed: state.typed + 1 }, delay: TYPE_MS };
    if (phrases.length < 2) return null;
    return { state: { ...state, deleting: true }, delay: HOLD_MS };
  }
  if (state.typed > 0) return { state: { ...state, typed: state.typed - 1 }, delay: DELETE_MS };
  return {
    state: { phrase: (state.phrase + 1) % phrases.length, typed: 0, deleting: false },
    delay: EMPTY_MS,
  };
}

export function TypewriterText({ phrases, quoted = true }: { phrases: readonly string[]; quoted?: boolean }) {
  const reduced = useReducedMotion();
  const [state, setState] = useState<TypewriterState>({ phrase: 0, typed: 0, deleting: false });
  const [list, setList] = useState(phrases);
  if (list !== phrases && list.join('\n') !== phrases.join('\n')) {
    setList(phrases);
    setState({ phrase: 0, typed: 0, deleting: false });
  }
  const step = reduced ? null : nextTypewriterStep(state, list);
  useEffect(() => {
    if (reduced) {
      if (list.length < 2) return;
      const timer = window.setTimeout(
        () => setState((current) => ({ ...current, phrase: (current.phrase + 1) % list.length })),
        HOLD_MS,
      );
      return () => window.clearTimeout(timer);
    }
    if (!step) return;
    const timer = window.setTimeout(() => setState(step.state), step.delay);
    return () => window.clearTimeout(timer);
  });
  const phrase = list[state.phrase] ?? '';
  const complete = !state.deleting && Array.from(phrase).length === state.typed;
  const typed = reduced ? phrase : Array.from(phrase).slice(0, state.typed).join('');
  const waiting = reduced || (complete && list.length > 1) || (complete && step === null);
  const text = `${typed || ' '}${waiting ? '' : CURSOR}`;
  return <span data-testid="typewriter">{quoted ? `“${text}”` : text}</span>;
}
