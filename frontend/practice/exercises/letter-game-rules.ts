// The rules of the two letter games, apart from their drawing: which letters the guessing
// game offers and reveals, and how a path is traced through the letter grid.
import { positiveCount } from '../exercise-types';

const DEFAULT_WRONG_GUESS_LIMIT = 4;
const DEFAULT_ATTEMPT_LIMIT = 3;
const DEFAULT_GRID_SIZE = 3;

const isLetter = (character: string) => /^\p{L}$/u.test(character);

/** The letters of a word, in order, repeats kept; other characters (a hyphen) get no slot. */
export const wordLettersOf = (word: string) => Array.from(word).filter(isLetter);

export const wrongGuessLimitOf = (value: unknown) => positiveCount(value, DEFAULT_WRONG_GUESS_LIMIT);
export const attemptLimitOf = (value: unknown) => positiveCount(value, DEFAULT_ATTEMPT_LIMIT);
export const gridSizeOf = (value: unknown) => positiveCount(value, DEFAULT_GRID_SIZE);

const SCRIPTS = [
  'Latin',
  'Cyrillic',
  'Greek',
  'Armenian',
  'Georgian',
  'Hebrew',
  'Arabic',
  'Devanagari',
  'Thai',
];
const scriptTests = SCRIPTS.map((script) => new RegExp(`^\\p{Script=${script}}$`, 'u'));
const scriptOf = (character: string) => scriptTests.findIndex((test) => test.test(character));

/**
 * Letters of the word's own alphabet that it does not use, spread over the alphabet: the decoys
 * of a word whose definition is written in another script (a Cyrillic word explained in English).
 */
function alphabetDecoys(letters: readonly string[], count: number): string[] {
  const codes = letters.map((letter) => letter.codePointAt(0)!);
  const scripts = new Set(letters.map(scriptOf));
  const own = new Set(letters);
  const candidates: string[] = [];
  for (let code = Math.min(...codes) - 48; code <= Math.max(...codes) + 48; code += 1) {
    const character = String.fromCodePoint(code);
    if (
      isLetter(character) &&
      character === character.toLowerCase() &&
      !own.has(character) &&
      scripts.has(scriptOf(character))
    )
      candidates.push(character);
  }
  const step = Math.max(1, Math.floor(candidates.length / Math.max(count, 1)));
  return candidates.filter((_, index) => index % step === 0).slice(0, count);
}

/**
 * The letters offered: the word's own and, as decoys, letters of the definition that are not
 * in the word (at most as many as the word has letters, and at least six when there are),
 * sorted for the learner's language. A decoy is of the word's own script: letters of another
 * would tell themselves apart, so a definition in another script lends none, and letters of
 * the word's alphabet take their place.
 */
export function hangmanKeyboard(word: string, definition: string, locale: string): string[] {
  const letters = wordLettersOf(word);
  const own = new Set(letters);
  const scripts = new Set(letters.map(scriptOf));
  const decoys: string[] = [];
  let foreign = false;
  for (const character of Array.from(definition.toLowerCase())) {
    if (!isLetter(character) || own.has(character) || decoys.includes(character)) continue;
    if (scripts.has(scriptOf(character))) decoys.push(character);
    else foreign = true;
  }
  const wanted = Math.max(6, letters.length);
  if (foreign && decoys.length < wanted && letters.length > 0) {
    for (const extra of alphabetDecoys(letters, wanted)) {
      if (decoys.length < wanted && !decoys.includes(extra)) decoys.push(extra);
    }
  }
  const kept = decoys.slice(0, Math.min(decoys.length, wanted));
  const collator = new Intl.Collator(locale);
  return [...new Set([...letters, ...kept])].sort(collator.compare);
}

/** The keyboard in three rows of ⌈n / 3⌉ letters; empty rows dropped. */
export function keyboardRows(keys: readonly string[]): string[][] {
  const width = Math.ceil(keys.length / 3);
  if (width === 0) return [];
  const rows = [keys.slice(0, width), keys.slice(width, 2 * width), keys.slice(2 * width)];
  return rows.filter((row) => row.length > 0);
}

/**
 * The letters revealed by `hintCount` hints: walks the first `hintCount` characters of the
 * word and reveals each letter not yet guessed, but stops while at most one distinct letter
 * is still missing, so a hint never finishes the word.
 */
export function hintedLetters(word: string, guessed: readonly string[], hintCount: number): string[] {
  const known = new Set(guessed);
  const distinct = new Set(wordLettersOf(word));
  const added: string[] = [];
  for (const character of Array.from(word).slice(0, hintCount)) {
    const missing = [...distinct].filter((letter) => !known.has(letter)).length;
    if (missing <= 1) break;
    if (isLetter(character) && !known.has(character)) {
      known.add(character);
      added.push(character);
    }
  }
  return added;
}

function areAdjacent(a: number, b: number, size: number): boolean {
  if (a === b) return false;
  return Math.abs(Math.floor(a / size) - Math.floor(b / size)) <= 1 && Math.abs((a % size) - (b % size)) <= 1;
}

/** The path after pressing a cell: start, take back the last cell, extend, or start anew. */
export function pressCell(path: readonly number[], cell: number, size: number): number[] {
  if (path.length === 0) return [cell];
  const last = path[path.length - 1]!;
  if (cell === last) return path.slice(0, -1);
  if (!path.includes(cell) && areAdjacent(last, cell, size)) return [...path, cell];
  return [cell];
}

/** The path after a drag reaches a cell: extended when the cell is free and next to its end. */
export function dragOnto(path: readonly number[], cell: number, size: number): number[] | null {
  const last = path[path.length - 1];
  if (last === undefined || path.includes(cell) || !areAdjacent(last, cell, size)) return null;
  return [...path, cell];
}

/** The cell whose round button (`button` across, centred in its square) holds a point of the board. */
export function cellAtPoint(x: number, y: number, size: number, board: number, gap: number, button: number) {
  const side = (board - gap * (size - 1)) / size;
  const column = Math.floor(x / (side + gap));
  const row = Math.floor(y / (side + gap));
  if (column < 0 || row < 0 || column >= size || row >= size) return undefined;
  const dx = x - (column * (side + gap) + side / 2);
  const dy = y - (row * (side + gap) + side / 2);
  return Math.hypot(dx, dy) <= button / 2 ? row * size + column : undefined;
}

/** The cell a typed letter presses: the first with that letter that can extend the path. */
export function cellForLetter(
  cells: readonly string[],
  path: readonly number[],
  letter: string,
  size: number,
): number | undefined {
  const last = path[path.length - 1];
  const index = cells.findIndex(
    (text, at) =>
      text.toLowerCase() === letter &&
      (last === undefined || (!path.includes(at) && areAdjacent(last, at, size))),
  );
  return index < 0 ? undefined : index;
}
