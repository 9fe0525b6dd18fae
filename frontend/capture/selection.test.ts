import { describe, expect, it } from 'vitest';
import { tokenizeSourceText } from '../foundation/tokenizer';
import {
  EMPTY_SELECTION,
  isTokenSelected,
  nextSelection,
  selectedTokens,
  type TokenSelection,
} from './selection';

const run = (start: number, length: number): TokenSelection => ({
  start,
  length,
});

describe('nextSelection', () => {
  it.each([
    ['from empty a tap selects the token', EMPTY_SELECTION, 4, run(4, 1)],
    ['tapping the only selected token clears', run(4, 1), 4, EMPTY_SELECTION],
    ['tapping the first of two drops it', run(4, 2), 4, run(5, 1)],
    ['tapping the last of two drops it', run(4, 2), 5, run(4, 1)],
    ['just before the first extends to the left', run(4, 2), 3, run(3, 3)],
    ['just after the last extends to the right', run(4, 1), 5, run(4, 2)],
    ['after a run of three starts anew', run(4, 3), 7, run(7, 1)],
    ['before a run of three starts anew', run(4, 3), 3, run(3, 1)],
    ['the middle of three starts anew', run(4, 3), 5, run(5, 1)],
    ['the last of three drops it', run(4, 3), 6, run(4, 2)],
    ['a far token starts anew', run(4, 1), 9, run(9, 1)],
  ])('%s', (_case, selection, tapped, expected) => {
    expect(nextSelection(selection, tapped)).toEqual(expected);
  });

  it('grows a run to three adjacent tokens at most, tap after tap', () => {
    // Each tap and the run it leaves: a fourth adjacent token starts a new run.
    const walk: [number, TokenSelection][] = [
      [2, run(2, 1)],
      [3, run(2, 2)],
      [1, run(1, 3)],
      [0, run(0, 1)],
      [4, run(4, 1)],
      [5, run(4, 2)],
      [6, run(4, 3)],
      [7, run(7, 1)],
      [6, run(6, 2)],
      [5, run(5, 3)],
      [5, run(6, 2)],
      [7, run(6, 1)],
      [6, EMPTY_SELECTION],
    ];
    let selection = EMPTY_SELECTION;
    for (const [tapped, expected] of walk) {
      selection = nextSelection(selection, tapped);
      expect(selection, `after a tap on ${tapped}`).toEqual(expected);
    }
  });
});

describe('isTokenSelected and selectedTokens', () => {
  const tokens = tokenizeSourceText('one two three four five');

  it.each([
    [EMPTY_SELECTION, []],
    [run(1, 2), ['two', 'three']],
    [run(3, 3), ['four', 'five']],
  ])('%j selects %j', (selection, expected) => {
    expect(selectedTokens(tokens, selection).map((token) => token.text)).toEqual(expected);
    expect(tokens.filter((token) => isTokenSelected(selection, token)).length).toBe(expected.length);
  });
});
