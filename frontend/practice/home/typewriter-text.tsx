// A line that types its phrases one after another, deleting each before the next.
//
// Each letter is written straight into the line's text node: the line changes some thirty times
// a second while it types or deletes, and a render per letter would cost more than the letter.
// Between steps a single timer waits; while the page is hidden nothing waits at all. The line
// stays one line: what does not fit its box ends in an ellipsis.
import { useLayoutEffect, useRef, useState } from 'react';
import { useReducedMotion } from '../../foundation/design-system';
import { usePageVisible } from './use-page-visible';

const TYPE_MS = 55;
const DELETE_MS = 28;
const HOLD_MS = 2600;
const EMPTY_MS = 500;
const CURSOR = '▏';
const ONE_LINE = {
  display: 'block',
  whiteSpace: 'nowrap',
  overflow: 'hidden',
  textOverflow: 'ellipsis',
} as const;

export interface TypewriterState {
  phrase: number;
  typed: number;
  deleting: boolean;
}

const START: TypewriterState = { phrase: 0, typed: 0, deleting: false };

const lengthOf = (phrase: string | undefined) => Array.from(phrase ?? '').length;

/** The next state of the typewriter and how long to wait before it; null when it rests. */
function nextTypewriterStep(
  state: TypewriterState,
  phrases: readonly string[],
  reduced: boolean,
): { state: TypewriterState; delay: number } | null {
  if (reduced) {
    // Whole phrases, one after another.
    if (phrases.length < 2) return null;
    return { state: { ...state, phrase: (state.phrase + 1) % phrases.length }, delay: HOLD_MS };
  }
  const length = lengthOf(phrases[state.phrase]);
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

/** What the line shows in a state: the typed part and the cursor, unless a whole phrase waits. */
function typewriterLine(
  state: TypewriterState,
  phrases: readonly string[],
  reduced: boolean,
  quoted: boolean,
): string {
  const phrase = phrases[state.phrase] ?? '';
  const typed = reduced ? phrase : Array.from(phrase).slice(0, state.typed).join('');
  const complete = !state.deleting && state.typed === lengthOf(phrase);
  const text = `${typed || ' '}${reduced || complete ? '' : CURSOR}`;
  return quoted ? `“${text}”` : text;
}

export function TypewriterText({ phrases, quoted = true }: { phrases: readonly string[]; quoted?: boolean }) {
  const reduced = useReducedMotion();
  const visible = usePageVisible();
  // The same list again (a refetch with the same texts) goes on where it was.
  const [list, setList] = useState(phrases);
  if (list !== phrases && list.join('\n') !== phrases.join('\n')) setList(phrases);
  const lineRef = useRef<HTMLSpanElement>(null);
  const state = useRef({ list, step: START });

  useLayoutEffect(() => {
    const line = lineRef.current;
    if (!line) return;
    if (state.current.list !== list) state.current = { list, step: START };
    const text = line.firstChild instanceof Text ? line.firstChild : line.appendChild(new Text());
    const show = () => {
      const shown = typewriterLine(state.current.step, list, reduced, quoted);
      if (text.data !== shown) text.data = shown;
    };
    show();
    if (!visible) return;
    let timer: number | undefined;
    const wait = () => {
      const next = nextTypewriterStep(state.current.step, list, reduced);
      if (!next) return;
      timer = window.setTimeout(() => {
        state.current.step = next.state;
        show();
        wait();
      }, next.delay);
    };
    wait();
    return () => window.clearTimeout(timer);
  }, [list, reduced, quoted, visible]);

  return <span data-testid="typewriter" ref={lineRef} style={ONE_LINE} />;
}
