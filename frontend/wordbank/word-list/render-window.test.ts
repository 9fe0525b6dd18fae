import { describe, expect, it } from 'vitest';
import { growByBatch, rowsToBuild, windowIncomplete, type RowSpan } from './render-window';

const span = (start: number, end: number): RowSpan => ({ start, end });

describe('rowsToBuild', () => {
  it.each([
    ['first rows: eight, though fewer are in view', null, span(0, 4), span(0, 40), span(0, 7)],
    ['first rows: every row in view, though more than eight', null, span(0, 11), span(0, 40), span(0, 11)],
    ['first rows of a short list', null, span(0, 2), span(0, 2), span(0, 2)],
    [
      'a new page: what was built stays, the new rows wait for batches',
      span(0, 19),
      span(12, 19),
      span(0, 60),
      span(0, 19),
    ],
    ['a scroll: the rows come into view at once', span(0, 19), span(16, 25), span(0, 50), span(0, 25)],
    ['a scroll: rows above the window go', span(0, 40), span(40, 49), span(10, 79), span(10, 49)],
    [
      'a jump far away: the rows in view only (and the first eight)',
      span(0, 19),
      span(500, 509),
      span(470, 539),
      span(500, 509),
    ],
    ['a list made shorter by a search', span(0, 30), span(0, 3), span(0, 3), span(0, 3)],
  ])('%s', (_name, built, visible, around, expected) => {
    const rows = rowsToBuild(built, visible, around);
    expect(rows).toEqual(expected);
    // Asking again with what was built gives the same rows (renders may be repeated).
    expect(rowsToBuild(rows, visible, around)).toEqual(rows);
  });
});

describe('growByBatch', () => {
  it.each([
    ['below first', span(10, 19), span(0, 60), span(10, 27)],
    ['what is left below, then above', span(10, 56), span(0, 60), span(6, 60)],
    ['above once the end is built', span(10, 60), span(0, 60), span(2, 60)],
    ['never past the window', span(2, 60), span(0, 60), span(0, 60)],
  ])('%s', (_name, built, around, expected) => {
    expect(growByBatch(built, around)).toEqual(expected);
  });

  it('fills a window of 7 screens of 10 rows in a few batches, none over eight rows', () => {
    const around = span(0, 69);
    let built = rowsToBuild(null, span(30, 39), around);
    let batches = 0;
    while (windowIncomplete(built, around)) {
      const next = growByBatch(built, around);
      expect(next.end - next.start - (built.end - built.start)).toBeLessThanOrEqual(8);
      built = next;
      batches += 1;
    }
    expect(built).toEqual(around);
    expect(batches).toBe(8);
  });
});
