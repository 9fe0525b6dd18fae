import { describe, expect, it } from 'vitest';
import type { Dialogue } from '../../foundation/resources/dialogues/dialogues';
import { requestFailureMessage } from './dialogue-list';
import { savedItems } from './dialogue-model';
import { buildDialogueWorksheet } from './dialogue-worksheet';

const dialogue: Dialogue = {
  id: 'd1',
  status: 'ready',
  title: 'Food <& "bread">',
  context: 'food',
  sourceLanguage: 'de',
  targetLanguage: 'en',
  turnCount: 3,
  heardCount: 0,
  turns: [
    {
      ordinal: 0,
      speaker: 'other',
      speakerLabel: 'Sam',
      text: 'I bake bread.',
      spans: [{ start: 7, end: 12, kind: 'word', refId: '7' }],
    },
    {
      ordinal: 1,
      speaker: 'learner',
      speakerLabel: 'Ada',
      text: 'Bread <and> jam.',
      translation: 'Bread — Brot',
      spans: [
        { start: 0, end: 5, kind: 'word', refId: '7' },
        { start: 2, end: 9, kind: 'word', refId: '8' },
      ],
    },
    {
      ordinal: 2,
      speaker: 'other',
      speakerLabel: 'Sam',
      text: 'By heart.',
      spans: [{ start: 3, end: 8, kind: 'phrase', refId: 'p1' }],
    },
  ],
};

describe('the dialogue worksheet', () => {
  const html = buildDialogueWorksheet(dialogue, savedItems(dialogue.turns), {
    heading: 'The script',
    words: 'Your words in it',
    footnote: 'A solid rule is a word you saved; a double rule is a phrase.',
  });

  it('escapes every text and marks words and phrases, leaving overlaps plain', () => {
    expect(html).toContain('<html lang="de">');
    expect(html).toContain('<title>Food &lt;&amp; &quot;bread&quot;&gt;</title>');
    expect(html).toContain('<div class="line"><span class="w">Bread</span> &lt;and&gt; jam.</div>');
    expect(html).toContain('<div class="line">By <span class="p">heart</span>.</div>');
    expect(html).toContain('<div class="meta">EN &middot; #food &middot; 3</div>');
    // A turn without a translation has an empty line for it.
    expect(html).toContain('<div class="tr"></div>');
  });

  it('lists each saved item once in the glossary, numbered', () => {
    const entries = [
      ...html.matchAll(/<div class="g"><span class="n">(\d+)<\/span><span class="hw (\w)">([^<]*)</g),
    ];
    expect(entries.map((entry) => entry.slice(1))).toEqual([
      ['1', 'w', 'bread'],
      ['2', 'p', 'heart'],
    ]);
  });
});

describe('a refused request', () => {
  const t = (key: string, options?: Record<string, unknown>) =>
    options ? `${key} ${JSON.stringify(options)}` : key;
  const theme = { context: 'travel', eligible: true, wordCount: 3, shortfall: 2 };
  it.each([
    [
      { errorCode: 'dialogue.dialogue.not_enough_words', params: { found: 3, required: 6 } },
      'errors.notEnoughWords {"theme":"travel","found":3,"required":6}',
    ],
    // Without the service's number, the theme's own count and shortfall.
    [
      { errorCode: 'dialogue.dialogue.not_enough_words', params: { found: '2' } },
      'errors.notEnoughWords {"theme":"travel","found":2,"required":5}',
    ],
    [{ errorCode: 'dialogue.dialogue.already_writing' }, 'errors.alreadyWriting'],
    [{ errorCode: 'common.internal' }, 'player.failed'],
    [new TypeError('Failed to fetch'), 'player.failed'],
  ])('%j reads %j', (error, message) => {
    expect(requestFailureMessage(error, theme, t)).toBe(message);
  });
});
