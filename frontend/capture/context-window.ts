// The piece of a passage sent with an analysis: the sentences around the word, cut to a
// bounded length around it.

/** The longest context sent with an analysis, in UTF-16 code units. */
const ANALYZE_SELECTED_TEXT_MAX_LENGTH = 500;

const ENDING_MARKS = new Set(['.', '!', '?', '\u2026', '\u3002', '\uff01', '\uff1f']);
const CLOSING_MARKS = new Set(['"', "'", '\u00bb', '\u201d', '\u2019', '\u201c', ')', ']', '}', '\u203a']);
const OPENING_MARKS = new Set([
  '"',
  "'",
  '\u00ab',
  '\u201e',
  '\u201c',
  '\u2018',
  '(',
  '[',
  '{',
  '\u2039',
  '\u2014',
  '\u2013',
  '-',
]);

const isWhiteSpace = (char: string | undefined) => char !== undefined && /\s/u.test(char);
const isDigit = (char: string | undefined) => char !== undefined && /\p{Nd}/u.test(char);
const isLetter = (char: string | undefined) => char !== undefined && /\p{L}/u.test(char);
const isUpperCase = (char: string) => isLetter(char) && char === char.toUpperCase();

/**
 * Positions just after each sentence's closing marks. The end of the text closes the last
 * sentence when no mark does.
 */
export function findSentenceEnds(text: string): number[] {
  const ends: number[] = [];
  let p = 0;
  while (p < text.length) {
    if (!ENDING_MARKS.has(text[p]!)) {
      p += 1;
      continue;
    }
    let x = p;
    while (x < text.length && (ENDING_MARKS.has(text[x]!) || CLOSING_MARKS.has(text[x]!))) x += 1;
    if (text[x] === ' ' && CLOSING_MARKS.has(text[x + 1] ?? '')) {
      x += 1;
      while (x < text.length && CLOSING_MARKS.has(text[x]!)) x += 1;
    }
    if (x < text.length && !isWhiteSpace(text[x])) {
      // A mark inside a word or a number, as in "3.14" or "e.g.x".
      p = x;
      continue;
    }
    const prev = text[p - 1];
    let after = x;
    while (after < text.length && isWhiteSpace(text[after])) after += 1;
    const next = text[after];
    const betweenDigits = isDigit(prev) && isDigit(next);
    const initial = isLetter(prev) && !isLetter(text[p - 2]);
    const nextStartsSentence =
      next === undefined || isDigit(next) || isUpperCase(next) || OPENING_MARKS.has(next);
    if (!betweenDigits && !initial && nextStartsSentence) ends.push(x);
    p = x;
  }
  if (ends[ends.length - 1] !== text.length) ends.push(text.length);
  return ends;
}

/** The word's sentence with its neighbours, or null when the text is one sentence or lacks the word. */
function narrowToSentences(text: string, word: string): string | null {
  const ends = findSentenceEnds(text);
  if (ends.length < 2 || !word) return null;
  const wordStart = text.indexOf(word);
  if (wordStart < 0) return null;
  const wordEnd = wordStart + word.length;
  const sentence = ends.findIndex((end) => end > wordStart);
  if (sentence < 0) return null;
  const lastOfWord = ends.findIndex((end) => end >= wordEnd);
  const last = lastOfWord < 0 ? ends.length - 1 : lastOfWord;
  const start = sentence === 0 ? 0 : ends[Math.max(0, sentence - 2)]!;
  const end = ends[Math.min(last + 1, ends.length - 1)]!;
  return text.slice(start, end).trim();
}

/** At most `max` code units around the word, edges moved to spaces where the word stays inside. */
function cutAroundWord(text: string, word: string, max: number): string {
  if (text.length <= max) return text;
  const found = word ? text.indexOf(word) : -1;
  const w = found < 0 ? 0 : found;
  const n = found < 0 ? 0 : word.length;
  let start = Math.max(0, w - Math.floor((max - n) / 2));
  let end = Math.min(text.length, start + max);
  start = Math.max(0, end - max);
  end = Math.min(text.length, start + max);
  if (start > 0) {
    const space = text.indexOf(' ', start);
    if (space >= 0 && space < w) start = space + 1;
  }
  if (end < text.length) {
    const space = text.lastIndexOf(' ', end);
    if (space > w + n) end = space;
  }
  return keepSurrogatePairsWhole(text, start, end).trim();
}

// A cut between the two halves of a surrogate pair would leave half a character at the
// edge, which the service cannot decode: the window shrinks to leave the pair out.
function keepSurrogatePairsWhole(text: string, start: number, end: number): string {
  const isLowHalf = (index: number) => {
    const code = text.charCodeAt(index);
    return code >= 0xdc00 && code <= 0xdfff;
  };
  const from = start > 0 && isLowHalf(start) ? start + 1 : start;
  const to = end < text.length && isLowHalf(end) ? end - 1 : end;
  return text.slice(from, Math.max(from, to));
}

/** The context sent with an analysis of `word` in `text`. */
export function clampContextWindow(
  text: string,
  word: string,
  max: number = ANALYZE_SELECTED_TEXT_MAX_LENGTH,
): string {
  const trimmed = text.trim();
  if (!trimmed) return trimmed;
  const narrowed = narrowToSentences(trimmed, word) || trimmed;
  return cutAroundWord(narrowed, word, max);
}
