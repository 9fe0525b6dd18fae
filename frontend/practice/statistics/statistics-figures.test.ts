import { describe, expect, it } from 'vitest';
import {
  barShare,
  cefrBands,
  contextEntries,
  qualityRuns,
  rateOf,
  strongestAndWeakest,
} from './statistics-figures';

describe('statistics figures', () => {
  it('folds every context after the four largest into "other", which knows the codes it counts', () => {
    const entries = contextEntries(
      [
        { context: 'e', count: 2 },
        { context: 'a', count: 9 },
        { context: 'f', count: 1 },
        { context: 'b', count: 7 },
        { context: 'c', count: 5 },
        { context: 'd', count: 4 },
      ],
      (code) => `#${code}`,
    );
    expect(entries.map((entry) => [entry.code, entry.count, entry.accentIndex])).toEqual([
      ['a', 9, 0],
      ['b', 7, 1],
      ['c', 5, 2],
      ['d', 4, 3],
      ['other', 3, 4],
    ]);
    expect(entries[4]?.codes).toEqual(['e', 'f']);
    expect(contextEntries([{ context: 'a', count: 1 }], String).map((entry) => entry.code)).toEqual(['a']);
  });

  it.each([
    { name: 'a part of the largest', count: 3, largest: 6, share: 0.5 },
    { name: 'no words at all', count: 0, largest: 0, share: 0 },
  ])('sizes a bar: $name', ({ count, largest, share }) => {
    expect(barShare(count, largest)).toBe(share);
  });

  it('counts the six bands in lower case, with 0 for an absent level', () => {
    const bands = cefrBands([
      { level: 'B1', count: 4 },
      { level: 'a1', count: 2 },
    ] as never);
    expect(bands.map((band) => [band.label, band.count, band.accentIndex])).toEqual([
      ['A1', 2, 4],
      ['A2', 0, 0],
      ['B1', 4, 1],
      ['B2', 0, 3],
      ['C1', 0, 2],
      ['C2', 0, 7],
    ]);
  });

  it('ranks the types by rate, leaving out types without answers and keeping ties in order', () => {
    const label = (type: string) => type.toLowerCase();
    const { strongest, weakest } = strongestAndWeakest(
      [
        { type: 'Cloze', correct: 1, total: 2 },
        { type: 'Hangman', correct: 0, total: 0 },
        { type: 'Matching', correct: 9, total: 10 },
        { type: 'Flashcard', correct: 5, total: 10 },
        { type: 'Register', correct: 3, total: 10 },
      ] as never,
      label,
    );
    expect(strongest.map((entry) => `${entry.label} ${entry.rate}`)).toEqual([
      'matching 90',
      'cloze 50',
      'flashcard 50',
    ]);
    expect(weakest.map((entry) => `${entry.label} ${entry.rate}`)).toEqual([
      'register 30',
      'flashcard 50',
      'cloze 50',
    ]);
    const two = strongestAndWeakest(
      [
        { type: 'A', correct: 1, total: 4 },
        { type: 'B', correct: 3, total: 4 },
      ] as never,
      String,
    );
    expect(two.strongest.map((entry) => entry.type)).toEqual(['B', 'A']);
    expect(two.weakest.map((entry) => entry.type)).toEqual(['A', 'B']);
    expect(rateOf(1, 0)).toBe(0);
  });

  it('breaks the quality curve where a day has no answers and clamps low rates to the bottom line', () => {
    expect(
      qualityRuns([
        { correct: 4, total: 4 },
        { correct: 0, total: 0 },
        { correct: 4, total: 10 },
      ]),
    ).toEqual([[{ x: 40, y: 10 }], [{ x: 312, y: 110 }]]);
    expect(qualityRuns([{ correct: 0, total: 0 }])).toEqual([]);
    expect(qualityRuns([{ correct: 3, total: 4 }])).toEqual([[{ x: 40, y: 60 }]]);
  });
});
