// Splits a passage into the words a learner can pick. Every screen that lets the learner
// choose a word from a passage goes through here, so all of them agree on what a word is.

/** One selectable word of a passage. */
export interface SourceToken {
  /** Position among the kept tokens, as decimal text: "0", "1", ... */
  id: string;
  /** The segment as written. */
  text: string;
  /** The segment without leading and trailing characters that are neither letters nor digits. */
  value: string;
}

// Characters that are neither a letter (L*) nor a number (N*), at either end.
const OUTER_NON_WORD = /^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$/gu;

let wordSegmenter: Intl.Segmenter | undefined;

// The engine's word segmenter with its default locale, or null where the engine has none.
function engineWordSegmenter(): Intl.Segmenter | null {
  if (typeof Intl.Segmenter !== 'function') return null;
  wordSegmenter ??= new Intl.Segmenter(undefined, { granularity: 'word' });
  return wordSegmenter;
}

/**
 * Sets up the engine's word segmenter ahead of the first text: its first use loads the engine's
 * word-break data, which takes tens of milliseconds.
 */
export function prepareWordSegmenter(): void {
  splitIntoSegments('ready');
}

function splitIntoSegments(text: string): string[] {
  const segmenter = engineWordSegmenter();
  if (segmenter) {
    // Punctuation and spaces are segments too, but never word-like.
    return Array.from(segmenter.segment(text))
      .filter((segment) => segment.isWordLike)
      .map((segment) => segment.segment);
  }
  // Without a segmenter, languages written without spaces stay whole.
  return text.split(/\s+/u).filter((piece) => piece.length > 0);
}

/** The selectable words of a passage, numbered in order; an empty list for blank text. */
export function tokenizeSourceText(text: string): SourceToken[] {
  const trimmed = text.trim();
  if (!trimmed) return [];
  const tokens: SourceToken[] = [];
  for (const segment of splitIntoSegments(trimmed)) {
    const value = segment.replace(OUTER_NON_WORD, '');
    if (value) tokens.push({ id: String(tokens.length), text: segment, value });
  }
  return tokens;
}

/**
 * The first token whose value is `word`, ignoring letter case and the word's surrounding white
 * space; undefined for an empty word or no match.
 */
export function findTokenByValue(tokens: readonly SourceToken[], word: string): SourceToken | undefined {
  const wanted = word.trim().toLowerCase();
  if (!wanted) return undefined;
  return tokens.find((token) => token.value.toLowerCase() === wanted);
}
