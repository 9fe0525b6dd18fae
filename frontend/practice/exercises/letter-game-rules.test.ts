import { describe, expect, it } from 'vitest';
import {
  attemptLimitOf,
  cellForLetter,
  gridSizeOf,
  hangmanKeyboard,
  hintedLetters,
  keyboardRows,
  pressCell,
  wordLettersOf,
  wrongGuessLimitOf,
} from './letter-game-rules';

describe('guessing game', () => {
  it('gives a hyphenated word slots for its letters only', () => {
    expect(wordLettersOf('x-ray')).toEqual(['x', 'r', 'a', 'y']);
  });

  it.each([
    { hints: 1, guessed: [], reveals: ['x'], why: 'the first letter' },
    { hints: 2, guessed: ['x'], reveals: [], why: 'the hyphen is skipped' },
    { hints: 3, guessed: ['x'], reveals: ['r'], why: 'the third character' },
  ])('x-ray, hint $hints reveals $reveals ($why)', ({ hints, guessed, reveals }) => {
    expect(hintedLetters('x-ray', guessed, hints)).toEqual(reveals);
  });

  it('never reveals the last missing letter', () => {
    expect(hintedLetters('see', ['e'], 3)).toEqual([]);
    expect(hintedLetters('ab', [], 2)).toEqual(['a']);
  });

  it.each([
    {
      definition: 'big cat',
      word: 'dog',
      keys: ['a', 'b', 'c', 'd', 'g', 'i', 'o', 't'],
      why: 'fewer decoys than six: all of them',
    },
    { definition: 'god', word: 'dog', keys: ['d', 'g', 'o'], why: 'only the word’s own letters' },
    {
      definition: 'quick brown fox jumps',
      word: 'at',
      keys: ['a', 'b', 'c', 'i', 'k', 'q', 't', 'u'],
      why: 'at most six decoys for a short word',
    },
  ])('keyboard of $word: $why', ({ definition, word, keys }) => {
    expect(hangmanKeyboard(word, definition, 'en')).toEqual(keys);
  });

  it('offers only letters of the word’s own script, even when its definition is in another', () => {
    const keys = hangmanKeyboard('книга', 'a written work; book', 'ru');
    expect(keys).toHaveLength(5 + 6);
    expect(keys.every((key) => /^\p{Script=Cyrillic}$/u.test(key))).toBe(true);
    expect(keys).toEqual(expect.arrayContaining(['к', 'н', 'и', 'г', 'а']));
    // A Latin word explained with a Greek letter in its definition keeps to Latin decoys.
    expect(hangmanKeyboard('pi', 'the letter π of a circle', 'en').every((key) => /^[a-z]$/.test(key))).toBe(
      true,
    );
  });

  it('cuts the keyboard into three rows', () => {
    expect(keyboardRows(['a', 'b', 'c', 'd', 'e', 'f', 'g'])).toEqual([
      ['a', 'b', 'c'],
      ['d', 'e', 'f'],
      ['g'],
    ]);
    expect(keyboardRows(['a', 'b'])).toEqual([['a'], ['b']]);
  });
});

describe('limits from the prompt', () => {
  it.each([
    { value: undefined, wrong: 4, tries: 3, size: 3 },
    { value: 0, wrong: 4, tries: 3, size: 3 },
    { value: -2, wrong: 4, tries: 3, size: 3 },
    { value: '5', wrong: 4, tries: 3, size: 3 },
    { value: 2.5, wrong: 4, tries: 3, size: 3 },
    { value: Number.NaN, wrong: 4, tries: 3, size: 3 },
    { value: 6, wrong: 6, tries: 6, size: 6 },
  ])('$value gives $wrong wrong guesses, $tries tries, size $size', ({ value, wrong, tries, size }) => {
    expect(wrongGuessLimitOf(value)).toBe(wrong);
    expect(attemptLimitOf(value)).toBe(tries);
    expect(gridSizeOf(value)).toBe(size);
  });
});

describe('letter grid tracing', () => {
  // c a t
  // o r e
  // d o g
  const cells = ['c', 'a', 't', 'o', 'r', 'e', 'd', 'o', 'g'];

  it.each([
    { path: [], cell: 4, next: [4], why: 'starts a path' },
    { path: [0, 1], cell: 1, next: [0], why: 'pressing the last cell takes it back' },
    { path: [0, 1], cell: 5, next: [0, 1, 5], why: 'a diagonal neighbour extends it' },
    { path: [0, 1], cell: 8, next: [8], why: 'a cell out of reach starts anew' },
    { path: [0, 1, 4], cell: 0, next: [0], why: 'a cell already in the path starts anew' },
  ])('$why', ({ path, cell, next }) => {
    expect(pressCell(path, cell, 3)).toEqual(next);
  });

  it('a typed letter takes the first matching neighbour, or nothing out of reach', () => {
    expect(cellForLetter(cells, [], 'o', 3)).toBe(3);
    expect(cellForLetter(cells, [8], 'o', 3)).toBe(7);
    expect(cellForLetter(cells, [0], 'g', 3)).toBeUndefined();
  });
});
