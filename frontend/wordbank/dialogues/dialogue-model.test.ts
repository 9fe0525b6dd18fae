import { describe, expect, it } from 'vitest';
import type { DialogueTurn } from '../../foundation/resources/dialogues/dialogues';
import {
  dialogueAsPlainText,
  drawableSpans,
  formatClock,
  playingTime,
  savedItems,
  worksheetFileName,
} from './dialogue-model';

const turn = (
  ordinal: number,
  text: string,
  spans: DialogueTurn['spans'] = [],
  translation?: string,
): DialogueTurn => ({
  ordinal,
  speaker: ordinal % 2 === 0 ? 'learner' : 'other',
  speakerLabel: ordinal % 2 === 0 ? 'Ada' : 'Sam',
  text,
  spans,
  ...(translation ? { translation } : {}),
});
const word = (start: number, end: number, refId: string) => ({ start, end, kind: 'word' as const, refId });

describe('drawable spans', () => {
  it.each([
    ['inside the text', [word(0, 3, 'a')], ['a']],
    ['ending past the text', [word(4, 99, 'a')], []],
    ['empty or reversed', [word(2, 2, 'a'), word(3, 1, 'b')], []],
    ['starting before 0', [word(-1, 2, 'a')], []],
    ['overlapping an earlier one', [word(4, 9, 'b'), word(0, 5, 'a')], ['a']],
    ['touching the previous one', [word(0, 3, 'a'), word(3, 5, 'b')], ['a', 'b']],
  ])('keeps spans %s as expected', (_, spans, kept) => {
    expect(drawableSpans('The cat sat.', spans).map((span) => span.refId)).toEqual(kept);
  });
});

describe('saved items', () => {
  it('lists each item once at its first valid span, dropping invalid spans before de-duplicating', () => {
    const turns = [
      turn(0, 'Apples and bread.', [word(0, 6, '1'), word(11, 99, '2')]),
      turn(1, 'Fresh bread, an apple.', [
        word(6, 11, '2'),
        { start: 16, end: 21, kind: 'phrase', refId: '1' },
      ]),
      turn(2, 'More bread.', [word(5, 10, '2')]),
    ];
    expect(savedItems(turns)).toEqual([
      { refId: '1', kind: 'word', surface: 'Apples' },
      { refId: '2', kind: 'word', surface: 'bread' },
    ]);
  });
});

describe('plain text', () => {
  it('writes the title, an empty line and each turn with its translation indented', () => {
    const text = dialogueAsPlainText({
      title: 'Food: bread',
      turns: [turn(0, 'I like bread.', [], 'bread — Brot'), turn(1, 'Me too.')],
    });
    expect(text.split('\n')).toEqual([
      'Food: bread',
      '',
      'Ada: I like bread.',
      '  bread — Brot',
      'Sam: Me too.',
    ]);
    expect(text.endsWith('\n')).toBe(false);
  });
});

describe('playing time', () => {
  const turns = [turn(0, 'x'.repeat(28)), turn(1, 'x'.repeat(14)), turn(2, 'x'.repeat(42))];
  it.each([
    [1, '0:06'],
    [0.75, '0:08'],
    [1.25, '0:05'],
  ])('at rate %s lasts %s', (rate, shown) => {
    expect(formatClock(playingTime(turns, 0, rate).totalSeconds)).toBe(shown);
  });
  it('counts the turns before the current one as elapsed', () => {
    expect(formatClock(playingTime(turns, 2, 1).elapsedSeconds)).toBe('0:03');
    expect(formatClock(-4)).toBe('0:00');
    expect(formatClock(125)).toBe('2:05');
  });
});

describe('worksheet file name', () => {
  it.each([
    ['Café au lait, s’il vous plaît!', 'café-au-lait-s-il-vous-plaît-.html'],
    ['', 'dialogue.html'],
    ['?!', '-.html'],
    ['Food: apple, bread', 'food-apple-bread.html'],
  ])('%j gives %j', (title, name) => {
    expect(worksheetFileName(title)).toBe(name);
  });
});
