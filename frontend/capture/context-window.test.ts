import { describe, expect, it } from 'vitest';
import { clampContextWindow, findSentenceEnds } from './context-window';

const FIVE = 'First one. Second one. Third one. Fourth one. Fifth one.';

describe('clampContextWindow narrows to the sentences around the word', () => {
  it.each([
    ['a later sentence keeps one before and one after', 'Third', 'Second one. Third one. Fourth one.'],
    ['the second sentence starts the window', 'Second', 'Second one. Third one.'],
    ['the first sentence', 'First', 'First one. Second one.'],
    ['the last sentence', 'Fifth', 'Fourth one. Fifth one.'],
    ['a word spanning two sentences', 'one. Fourth', 'Second one. Third one. Fourth one. Fifth one.'],
    ['a word that is not there keeps the text', 'Sixth', FIVE],
    ['an empty word keeps the text', '', FIVE],
  ])('%s', (_case, word, expected) => {
    expect(clampContextWindow(FIVE, word)).toBe(expected);
  });

  it('answers blank text unchanged after trimming', () => {
    expect(clampContextWindow('   ', 'x')).toBe('');
  });
});

describe('findSentenceEnds', () => {
  const sentences = (text: string) => {
    let start = 0;
    return findSentenceEnds(text).map((end) => {
      const sentence = text.slice(start, end).trim();
      start = end;
      return sentence;
    });
  };

  it.each([
    ['a decimal number', 'Pi is 3.14 today. Next.', ['Pi is 3.14 today.', 'Next.']],
    ['an initial', 'J. Smith arrived. He sat.', ['J. Smith arrived.', 'He sat.']],
    [
      'a lower-case continuation',
      'It costs approx. five euros. Fine.',
      ['It costs approx. five euros.', 'Fine.'],
    ],
    [
      'closing quotes stay with their sentence',
      'He said "Stop!" Then left.',
      ['He said "Stop!"', 'Then left.'],
    ],
    ['a quote after a space', 'She left. " He stayed.', ['She left. "', 'He stayed.']],
    ['an opening mark starts a sentence', 'Wait... (Really?) Yes!', ['Wait...', '(Really?)', 'Yes!']],
    ['no final mark', 'One. Two', ['One.', 'Two']],
    ['ideographic marks followed by a space', '今日は晴れ。 明日は雨！', ['今日は晴れ。', '明日は雨！']],
    [
      'an ideographic mark with no space after ends nothing',
      '今日は晴れ。明日は雨！',
      ['今日は晴れ。明日は雨！'],
    ],
    ['a mark inside a token', 'See e.g.x here. Done.', ['See e.g.x here.', 'Done.']],
  ])('%s', (_case, text, expected) => {
    expect(sentences(text)).toEqual(expected);
  });
});

describe('clampContextWindow cuts long text around the word', () => {
  const words = (count: number, from = 0) =>
    Array.from({ length: count }, (_, index) => `w${String(from + index).padStart(3, '0')}`).join(' ');

  it('keeps at most 500 code units centred on the word, edges at spaces', () => {
    // 240 words of four letters and a space: one sentence of 1,199 code units.
    const text = words(240);
    const window = clampContextWindow(text, 'w120');
    expect(window.length).toBeLessThanOrEqual(500);
    expect(window).toContain('w120');
    expect(window.startsWith('w0')).toBe(true);
    expect(window.endsWith('w')).toBe(false);
    const first = Number(window.slice(1, 4));
    const last = Number(window.slice(-3));
    expect(Math.abs(120 - first - (last - 120))).toBeLessThanOrEqual(1);
    expect(window.split(' ').every((word) => /^w\d{3}$/u.test(word))).toBe(true);
  });

  it('takes the window from the start when the word is not found', () => {
    const text = words(240);
    const window = clampContextWindow(text, 'w010 w011-missing');
    expect(window.startsWith('w000 ')).toBe(true);
    expect(window.length).toBeLessThanOrEqual(500);
  });

  it.each([
    ['exactly 500 code units stay whole', 'a'.repeat(500), 'a'.repeat(500)],
    ['501 code units without spaces are cut to 500', 'a'.repeat(501), 'a'.repeat(500)],
  ])('%s', (_case, text, expected) => {
    expect(clampContextWindow(text, '')).toBe(expected);
  });

  it.each([
    // 499 letters then an emoji (two code units): the cut at 500 falls between its halves.
    ['a pair across the right edge', `${'a'.repeat(499)}😀b`, '', 'a'.repeat(499)],
    // The word sits at the far end, so the window starts one unit into the leading emoji.
    ['a pair across the left edge', `😀${'a'.repeat(498)}b`, 'b', `${'a'.repeat(498)}b`],
  ])('never splits a surrogate pair: %s', (_case, text, word, expected) => {
    expect(clampContextWindow(text, word)).toBe(expected);
  });
});
