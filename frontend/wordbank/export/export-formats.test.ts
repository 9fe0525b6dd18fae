import { parse } from 'csv-parse/sync';
import { describe, expect, it } from 'vitest';
import type { WordBankRow } from '../word-list/word-bank-row';
import {
  buildCsv,
  buildFlashCards,
  buildJson,
  buildReviewPage,
  csvField,
  exportFileName,
} from './export-formats';

function row(overrides: Partial<WordBankRow> = {}): WordBankRow {
  return {
    id: 'uv-1',
    word: 'river',
    definition: 'a large natural stream of water',
    pos: 'NOUN',
    cefrLevel: 'A2',
    context: 'Nature',
    formal: false,
    informal: false,
    ...overrides,
  };
}

// Words that break naive exports: separators, quotes, line ends, formulas, other scripts.
const AWKWARD: WordBankRow[] = [
  row({ id: 'a', word: 'say "hi"', definition: 'greet, briefly', example: 'She said "hi", then left.' }),
  row({ id: 'b', word: 'two\nlines', definition: 'old\r\nmac\rline', example: 'tab\there' }),
  row({ id: 'c', word: '=SUM(A1:A9)', definition: '+1 more', context: '-minus', example: '@once' }),
  row({ id: 'd', word: '\tindent', definition: '\rreturn', cefrLevel: '\u2014', context: '' }),
  row({ id: 'e', word: 'שלום', definition: 'سلام عليكم', example: 'Bonne journée 😀👍🏽' }),
  row({ id: 'f', word: '', definition: '', context: '', example: '' }),
];

describe('CSV', () => {
  it.each([
    ['plain', 'plain'],
    ['', ''],
    ['a "b"', '"a ""b"""'],
    ['a,b', '"a,b"'],
    ['a\nb', '"a\nb"'],
    // A CR alone also ends a record in RFC 4180 readers.
    ['a\rb', '"a\rb"'],
    ['=1+1', "'=1+1"],
    ['+49 30', "'+49 30"],
    ['-3', "'-3"],
    ['@user', "'@user"],
    ['\tx', "'\tx"],
    ['\rx', `"'\rx"`],
    ['=HYPERLINK("x","y")', `"'=HYPERLINK(""x"",""y"")"`],
    ['a-b', 'a-b'],
    ['😀', '😀'],
  ])('field %j is written %j', (text, expected) => {
    expect(csvField(text)).toBe(expected);
  });

  it('writes the header and one line per row, LF-separated, with nothing after the last', () => {
    expect(buildCsv([])).toBe('Word,Definition,Context,CEFR Level,Example');
    expect(buildCsv([row(), row({ word: 'rain', definition: 'water, falling', example: 'It rains.' })])).toBe(
      'Word,Definition,Context,CEFR Level,Example\n' +
        'river,a large natural stream of water,Nature,A2,\n' +
        'rain,"water, falling",Nature,A2,It rains.',
    );
  });

  it('reads back through a CSV parser as the same fields, formulas made inert', () => {
    const records: string[][] = parse(buildCsv(AWKWARD), { relax_column_count: false });
    const expected = (r: WordBankRow) =>
      [r.word, r.definition, r.context, r.cefrLevel, r.example ?? ''].map((field) =>
        /^[=+\-@\t\r]/.test(field) ? `'${field}` : field,
      );
    expect(records).toEqual([
      ['Word', 'Definition', 'Context', 'CEFR Level', 'Example'],
      ...AWKWARD.map(expected),
    ]);
  });
});

describe('flash cards', () => {
  it('starts with the settings lines and puts each card on one line', () => {
    expect(buildFlashCards(AWKWARD).split('\n')).toEqual([
      '#separator:tab',
      '#html:true',
      'say &quot;hi&quot;\tgreet, briefly \u2014 She said &quot;hi&quot;, then left.',
      // CRLF, CR, LF and TAB each become one space.
      'two lines\told mac line \u2014 tab here',
      '=SUM(A1:A9)\t+1 more \u2014 @once',
      ' indent\t return',
      'שלום\tسلام عليكم \u2014 Bonne journée 😀👍🏽',
      '\t',
    ]);
  });

  it('shows markup in a word as text, since the fields are read as HTML', () => {
    expect(buildFlashCards([row({ word: '<b>bold</b> & co', definition: 'a<b' })])).toBe(
      '#separator:tab\n#html:true\n&lt;b&gt;bold&lt;/b&gt; &amp; co\ta&lt;b',
    );
  });

  it('writes a leading "#" of a card as its character reference, so no card reads as a settings line', () => {
    const cards = buildFlashCards([
      row({ word: '#hashtag', definition: '#1 hit' }),
      row({ word: 'C#', definition: 'a # inside' }),
      row({ word: '#separator:comma', definition: 'x' }),
    ]).split('\n');
    expect(cards.slice(2)).toEqual(['&#35;hashtag\t&#35;1 hit', 'C#\ta # inside', '&#35;separator:comma\tx']);
    expect(cards.slice(2).filter((line) => line.startsWith('#'))).toEqual([]);
  });

  it('is the settings lines alone without rows', () => {
    expect(buildFlashCards([])).toBe('#separator:tab\n#html:true');
  });
});

describe('JSON', () => {
  it('writes every member in order, two spaces deep, leaving out the missing optional ones', () => {
    const full = row({
      formal: true,
      emphasisSyllable: 'ri',
      language: 'en',
      example: 'tab\there "quoted" \\ \u0001 שלום 😀',
      sourcePlatform: 'web',
      sourceTitle: 'A page',
      sourceHost: 'example.org',
    });
    expect(buildJson([full, row({ id: 'uv-2' })])).toBe(
      [
        '[',
        '  {',
        '    "id": "uv-1",',
        '    "word": "river",',
        '    "definition": "a large natural stream of water",',
        '    "pos": "NOUN",',
        '    "cefrLevel": "A2",',
        '    "context": "Nature",',
        '    "formal": true,',
        '    "informal": false,',
        '    "emphasisSyllable": "ri",',
        '    "language": "en",',
        '    "example": "tab\\there \\"quoted\\" \\\\ \\u0001 שלום 😀",',
        '    "sourcePlatform": "web",',
        '    "sourceTitle": "A page",',
        '    "sourceHost": "example.org"',
        '  },',
        '  {',
        '    "id": "uv-2",',
        '    "word": "river",',
        '    "definition": "a large natural stream of water",',
        '    "pos": "NOUN",',
        '    "cefrLevel": "A2",',
        '    "context": "Nature",',
        '    "formal": false,',
        '    "informal": false',
        '  }',
        ']',
      ].join('\n'),
    );
    expect(buildJson([])).toBe('[]');
  });

  it('keeps every awkward text exactly', () => {
    const parsed = JSON.parse(buildJson(AWKWARD)) as WordBankRow[];
    expect(parsed.map((r) => [r.word, r.definition, r.example])).toEqual(
      AWKWARD.map((r) => [r.word, r.definition, r.example]),
    );
  });
});

describe('review page', () => {
  it('lays out one entry per word, its texts escaped', () => {
    const page = buildReviewPage(
      [row({ word: '<script>x</script>', example: 'He said "go" & went' }), row({ id: 'b', word: 'rain' })],
      '12/13/2026',
    );
    expect(page.startsWith('<html><head><meta charset="utf-8"><style>\n')).toBe(true);
    const body = page.slice(page.indexOf('<body>'));
    expect(body).toBe(
      '<body><h1>Vocabulary Review</h1><p class="subtitle">2 words - Exported 12/13/2026</p>' +
        '<section class="entry"><h2 dir="auto">&lt;script&gt;x&lt;/script&gt; <span class="level">A2</span></h2>' +
        '<p class="definition" dir="auto">a large natural stream of water</p>' +
        '<p class="example" dir="auto">\u201cHe said &quot;go&quot; &amp; went\u201d</p>' +
        '<p class="context" dir="auto">Nature</p></section>' +
        '<section class="entry"><h2 dir="auto">rain <span class="level">A2</span></h2>' +
        '<p class="definition" dir="auto">a large natural stream of water</p>' +
        '<p class="context" dir="auto">Nature</p></section></body></html>',
    );
  });

  it('counts one word in the singular', () => {
    expect(buildReviewPage([row()], '1/2/2027')).toContain(
      '<p class="subtitle">1 word - Exported 1/2/2027</p>',
    );
  });

  it('carries the style of every element', () => {
    const page = buildReviewPage([], 'today');
    for (const rule of [
      'body { font-family: -apple-system, Helvetica, Arial, sans-serif; color: #1a1a1a; padding: 32px; }',
      '.level { font-size: 11px; font-weight: 700; color: #fff; background: #9E2A2B; border-radius: 4px; padding: 2px 6px; margin-left: 8px; -webkit-print-color-adjust: exact; print-color-adjust: exact; }',
      '.context { font-size: 11px; text-transform: uppercase; letter-spacing: 0.5px; color: #888; margin: 0; }',
    ]) {
      expect(page).toContain(rule);
    }
  });
});

it('names files by the time in milliseconds', () => {
  expect(exportFileName('csv', 1_765_000_000_000)).toBe('korvel-export-1765000000000.csv');
  expect(exportFileName('csv', 1_765_000_001_000)).not.toBe(exportFileName('csv', 1_765_000_000_000));
});
