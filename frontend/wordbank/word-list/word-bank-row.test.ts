import { describe, expect, it } from 'vitest';
import type { UserVocabulary } from '../../foundation/resources/words/words-records';
import {
  cutText,
  metaLine,
  resolveSelectedId,
  stressRange,
  toWordBankRow,
  uniqueEntries,
  upperCaseFor,
} from './word-bank-row';
import { rowCollector, searchRows } from './use-word-bank-rows';

function saved(
  id: string,
  vocabulary: Partial<UserVocabulary['vocabulary']> = {},
  extra: Partial<UserVocabulary> = {},
) {
  return {
    id,
    vocabularyId: `v-${id}`,
    createdAt: '2026-12-01T10:00:00.000Z',
    vocabulary: { id: `v-${id}`, lemma: `word ${id}`, ...vocabulary },
    ...extra,
  } as UserVocabulary;
}

const languages = {
  interfaceLanguage: 'en',
  contextLabel: (code: string, language?: string) => `${code}@${language ?? '-'}`,
};

describe('toWordBankRow', () => {
  it.each([
    ['a noun of English', { partOfSpeech: 'noun', language: 'en' }, 'pos', 'NOUN'],
    ['an unknown part of speech as given', { partOfSpeech: 'particle', language: 'en' }, 'pos', 'PARTICLE'],
    ['no part of speech', { language: 'en' }, 'pos', '\u2014'],
    ['a level', { cefrLevel: 'b2' }, 'cefrLevel', 'B2'],
    ['no level', {}, 'cefrLevel', '\u2014'],
    ['a context tag in the word language', { context: 'travel', language: 'de' }, 'context', 'travel@de'],
    ['no context tag', {}, 'context', ''],
    ['informal as the text "true"', { informal: 'true' }, 'informal', true],
    ['informal as other text', { informal: 'yes' }, 'informal', false],
    ['informal as a boolean', { informal: true }, 'informal', true],
    ['formal missing', {}, 'formal', false],
    ['no lemma', { lemma: undefined }, 'word', ''],
    ['no definition', {}, 'definition', ''],
    ['the passage as the example', { sourceText: 'A dog barked.' }, 'example', 'A dog barked.'],
  ] as const)('maps %s', (_case, vocabulary, field, expected) => {
    const row = toWordBankRow(saved('1', vocabulary as never), languages);
    expect(row[field]).toBe(expected);
  });

  it('upper-cases the part of speech with the rules of the word language', () => {
    // Turkish upper-cases i to İ.
    const row = toWordBankRow(saved('1', { partOfSpeech: 'fiil', language: 'tr' }), languages);
    expect(row.pos).toBe('F\u0130\u0130L');
  });

  it.each([
    ['a malformed tag of the word', 'en_US!', 'tr'],
    ['an empty tag of the word', '', 'en'],
  ])('never throws on %s, falling back to the interface language', (_case, language, interfaceLanguage) => {
    const row = toWordBankRow(saved('1', { partOfSpeech: 'zz', language }), {
      ...languages,
      interfaceLanguage,
    });
    expect(row.pos).toBe('ZZ');
  });

  it('keeps the capture source from the saved entry', () => {
    const row = toWordBankRow(
      saved('1', {}, { sourcePlatform: 'wikipedia', sourceTitle: 'Dogs', sourceHost: 'en.wikipedia.org' }),
      languages,
    );
    expect([row.sourcePlatform, row.sourceTitle, row.sourceHost]).toEqual([
      'wikipedia',
      'Dogs',
      'en.wikipedia.org',
    ]);
  });
});

describe('upperCaseFor', () => {
  it.each([
    [['tr'], 'istanbul', '\u0130STANBUL'],
    [['not a tag!', 'tr'], 'i', '\u0130'],
    [['', '??'], 'stra\u00dfe', 'STRASSE'],
    [[undefined, null], 'abc', 'ABC'],
  ] as const)('with languages %j upper-cases %s', (tags, text, expected) => {
    expect(upperCaseFor(text, ...tags)).toBe(expected);
  });
});

describe('the search over the loaded rows', () => {
  const pages = [
    { data: [saved('1', { lemma: 'Katze', definition: 'A small Cat' }), saved('2', { lemma: 'dog' })] },
    { data: [saved('2', { lemma: 'dog' }), saved('3', { lemma: 'bird', definition: 'flies' })] },
  ];
  const ids = (search: string) => searchRows(rowCollector(languages)(pages), search).map((row) => row.id);

  it.each([
    ['', ['1', '2', '3']],
    ['   ', ['1', '2', '3']],
    ['cat', ['1']],
    ['DOG', ['2']],
    ['ze a', ['1']],
    [' dog', []],
    ['zebra', []],
  ])('search %j keeps %j, each entry once at its first place', (search, expected) => {
    expect(ids(search)).toEqual(expected);
  });

  it('has nothing before the first page', () => {
    expect(searchRows(rowCollector(languages)(undefined), '')).toEqual([]);
  });
});

describe('rowCollector', () => {
  const page = (...ids: string[]) => ({ data: ids.map((id) => saved(id)) });
  const p1 = page('1', '2');
  const p2 = page('2', '3');
  const p3 = page('4');
  const ids = (rows: readonly { id: string }[]) => rows.map((row) => row.id);

  // Each step gives the collector the pages as a query would hold them after a change.
  it.each([
    ['a page added at a time', [[p1], [p1, p2], [p1, p2, p3]]],
    [
      'an earlier page replaced',
      [
        [p1, p2],
        [p1, page('3', '1')],
      ],
    ],
    ['pages dropped', [[p1, p2, p3], [p1]]],
    [
      'the first page replaced',
      [
        [p1, p2],
        [page('2'), p2],
      ],
    ],
    ['nothing, then pages', [[], [p1, p2]]],
  ])('after %s, has the entries of every page once at its first place', (_case, steps) => {
    const collect = rowCollector(languages);
    for (const pages of steps) {
      expect(ids(collect(pages))).toEqual(ids(uniqueEntries(pages)));
    }
  });

  it('keeps the rows already made, and its answer while the pages stay the same', () => {
    const collect = rowCollector(languages);
    const first = collect([p1]);
    const more = collect([p1, p2]);
    expect(more.slice(0, 2)).toEqual(first);
    expect(more[0]).toBe(first[0]);
    expect(collect([p1, p2])).toBe(more);
    // Read again from the start, an entry that is the same object keeps its row.
    const replaced = collect([page('0'), p1]);
    expect(replaced[1]).toBe(first[0]);
  });
});

describe('cutText', () => {
  it.each([
    ['sixteen letters!', 'sixteen letters!'],
    ['seventeen letters', 'seventeen lette\u2026'],
    // 16 letters with an accent built of two code points each stay whole.
    ['e\u0301'.repeat(16), 'e\u0301'.repeat(16)],
    ['e\u0301'.repeat(17), `${'e\u0301'.repeat(15)}\u2026`],
    // A family emoji is one grapheme of several code points.
    [
      `${'a'.repeat(14)}\u{1F468}\u200D\u{1F469}\u200D\u{1F467}xy`,
      `${'a'.repeat(14)}\u{1F468}\u200D\u{1F469}\u200D\u{1F467}\u2026`,
    ],
  ])('cuts %j to %j', (text, expected) => {
    expect(cutText(text, 16)).toBe(expected);
  });
});

describe('stressRange', () => {
  it.each([
    ['Banane', 'NA', { start: 2, end: 4 }],
    ['Banane', ' na ', { start: 2, end: 4 }],
    ['Banane', 'xy', null],
    ['Banane', '', null],
    ['Banane', undefined, null],
  ])('finds %j in %s', (word, stress, expected) => {
    expect(stressRange(word, stress)).toEqual(expected);
  });

  it('still finds the stress within the shown part of a cut word', () => {
    const shown = cutText('Donaudampfschifffahrt', 16);
    expect(stressRange(shown, 'dampf')).toEqual({ start: 5, end: 10 });
  });
});

describe('metaLine and the selected word', () => {
  it.each([
    [{ pos: 'NOUN', cefrLevel: 'B1', context: 'Travel' }, 'NOUN \u00b7 B1 \u00b7 #Travel'],
    [{ pos: '', cefrLevel: '\u2014', context: '' }, 'NOUN \u00b7 \u2014'],
  ])('builds the meta line of %j', (row, expected) => {
    expect(metaLine(row, 'NOUN')).toBe(expected);
  });

  it.each([
    ['b', ['a', 'b'], 'b'],
    ['gone', ['a', 'b'], 'a'],
    [null, ['a'], 'a'],
    ['a', [], null],
  ])('chooses %j among %j as %j', (selected, rows, expected) => {
    expect(
      resolveSelectedId(
        selected,
        rows.map((id) => ({ id })),
      ),
    ).toBe(expected);
  });
});
