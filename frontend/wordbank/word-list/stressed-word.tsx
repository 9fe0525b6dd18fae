import type { CSSProperties } from 'react';
import { stressRange } from './word-bank-row';

/** A word with its stressed part coloured; without a stress in it, the plain word. */
export function StressedWord({
  word,
  stress,
  color,
  stressStyle,
}: {
  word: string;
  stress: string | undefined;
  color: string;
  stressStyle?: CSSProperties;
}) {
  const range = stressRange(word, stress);
  if (!range) return <>{word}</>;
  return (
    <>
      {word.slice(0, range.start)}
      <span style={{ color, ...stressStyle }}>{word.slice(range.start, range.end)}</span>
      {word.slice(range.end)}
    </>
  );
}
