import { readFileSync } from 'node:fs';
import { describe, expect, it, vi } from 'vitest';
import { detectCaptureLanguage, detectTextLanguage, type RankLanguages } from './language-detection';

const neverAsked: RankLanguages = () => {
  throw new Error('the identifier was asked');
};

describe('detectTextLanguage', () => {
  it.each([
    ['Cyrillic decides Russian', 'Привет, как дела?', 'ru'],
    ['kana is tested before han', '私は毎日日本語を勉強しています。', 'ja'],
    ['han alone is Chinese', '我每天都学习中文', 'zh'],
    ['another script is another language', 'Καλημέρα σε όλους τους φίλους', 'other'],
    ['short Latin text is too short to tell', 'Hello there', null],
    ['short text without letters', '12 34!', null],
    ['dotless i is Turkish even when short', 'Kapı açık', 'tr'],
  ])('%s', (_case, text, expected) => {
    expect(detectTextLanguage(text, neverAsked)).toBe(expected);
  });

  it.each([
    ['English', 'The athlete finally understood why the training mattered so much to everyone.', 'en'],
    ['German', 'Der Sportler hat nach vielen Jahren harter Arbeit endlich sein Ziel erreicht.', 'de'],
    ['Spanish', 'El atleta por fin consiguió su objetivo después de muchos años de trabajo duro.', 'es'],
    ['Turkish', 'Sporcu yıllarca süren sıkı çalışmanın ardından sonunda hedefine ulaştı.', 'tr'],
    ['Turkish without its own letters', 'Bu evler çok eski ve güzel.', 'tr'],
    ['English with a phrasal verb', 'He made up a story about the dog.', 'en'],
    ['Italian naming a product written with a capital inside', 'Modello OpenOffice Calc', 'it'],
    ['Italian naming a product and a format', 'Immagine Windows BMP', 'it'],
    ['German with an acronym in a compound', 'Aktive IPX-Sockets', 'de'],
    ['German of nouns alone', 'Name der Integritätsprüfung', 'de'],
    ['German with a noun that is also English', 'Keine Verbindung zum Server', 'de'],
  ])('Latin text in %s is told by trigrams', (_case, text, expected) => {
    expect(detectTextLanguage(text)).toBe(expected);
  });

  it.each([
    ['no candidates', [], null],
    ['a language outside the ten', [['nl', 1]], 'other'],
    [
      'one of the ten',
      [
        ['it', 1],
        ['es', 0.9],
      ],
      'it',
    ],
    [
      'one of the ten close behind a language outside them',
      [
        ['ca', 1],
        ['es', 0.93],
      ],
      'es',
    ],
    [
      'one of the ten far behind a language outside them',
      [
        ['ca', 1],
        ['es', 0.6],
      ],
      'other',
    ],
  ] as [string, [string, number][], string | null][])('identifier gives %s', (_case, ranking, expected) => {
    expect(detectTextLanguage('long enough latin text', () => ranking)).toBe(expected);
  });
});

describe('detectCaptureLanguage', () => {
  it.each([
    ['a single profile answers its language for any text', 'Привет, как дела?', ['en'], 'en'],
    ['no profile answers null', 'Some long english sentence here.', [], null],
    ['a script language among the profiles', 'Привет, как дела?', ['en', 'ru'], 'ru'],
    ['a script language outside the profiles', 'Привет, как дела?', ['en', 'de'], null],
    ['another script never matches', 'Καλημέρα σε όλους', ['en', 'de'], null],
    ['short Latin text', 'Hello there', ['en', 'de'], null],
  ])('%s', (_case, text, profiles, expected) => {
    expect(detectCaptureLanguage(text, profiles, neverAsked)).toBe(expected);
  });

  it('asks the identifier only about the profile languages that have detection codes', () => {
    const rank = vi.fn<RankLanguages>(() => [['de', 1]]);
    expect(detectCaptureLanguage('Ein ziemlich langer deutscher Satz.', ['de', 'en', 'xx'], rank)).toBe('de');
    expect(rank).toHaveBeenCalledWith('Ein ziemlich langer deutscher Satz.', ['de', 'en']);
  });

  it('does not ask when fewer than two profile languages can be detected', () => {
    expect(detectCaptureLanguage('A fairly long sentence to test.', ['en', 'xx'], neverAsked)).toBeNull();
  });

  it.each([
    [
      'a runner-up above the bound is too close to call',
      [
        ['en', 1],
        ['de', 0.9],
      ],
      null,
    ],
    [
      'a runner-up exactly at the bound does not block',
      [
        ['en', 1],
        ['de', 0.85],
      ],
      'en',
    ],
    ['no candidates', [], null],
  ] as [string, [string, number][], string | null][])('%s', (_case, ranking, expected) => {
    expect(detectCaptureLanguage('A fairly long sentence to test.', ['en', 'de'], () => ranking)).toBe(
      expected,
    );
  });

  it('tells real texts apart among the profile languages', () => {
    const profiles = ['en', 'fr', 'de'];
    expect(detectCaptureLanguage('Je voudrais apprendre le français pendant les vacances.', profiles)).toBe(
      'fr',
    );
    expect(detectCaptureLanguage('I would like to learn something new during the holidays.', profiles)).toBe(
      'en',
    );
  });
});

// Passages drawn once from Debian's data with a fixed seed, before the detection was changed:
// the translated messages of its packages, and the prose of its translated manual pages (drawn
// later, split into a half the detection was mended on and a held-out half). Each file holds
// passages in the eight learning languages and some in languages outside the ten.
const LEARNING_LANGUAGES = ['en', 'de', 'fr', 'es', 'it', 'pt', 'ru', 'tr'];

function passages(files: string[]): { lang: string; text: string }[] {
  return files.flatMap((file) =>
    readFileSync(new URL(`./testdata/${file}`, import.meta.url), 'utf8')
      .trim()
      .split('\n')
      .map((line) => JSON.parse(line) as { lang: string; text: string }),
  );
}

describe('detection on texts it was not tuned on', () => {
  // Each set's bounds are its measured figures: at most so many passages of the learning languages
  // taken for another language (a product's name before a single word, "Activer Java"; Spanish
  // and Portuguese written alike, "Verificador de cliente inválido"), at least so many of the
  // others refused (Catalan and Romanian close to Spanish and Italian are not).
  const sets: [string, string[], number, number][] = [
    ['messages', ['language-passages.jsonl', 'other-language-passages.jsonl'], 5, 43],
    ['manual pages, development half', ['manual-passages-dev.jsonl'], 1, 20],
    ['manual pages, held-out half', ['manual-passages-held-out.jsonl'], 1, 21],
  ];

  it.each(sets)('%s: the learning languages found as themselves, none refused', (_set, files, mostWrong) => {
    const texts = passages(files).filter(({ lang }) => LEARNING_LANGUAGES.includes(lang));
    const found = texts.map(({ text }) => detectTextLanguage(text));
    expect(found.filter((language) => language === 'other')).toEqual([]);
    expect(texts.filter(({ lang }, index) => found[index] !== lang).length).toBeLessThanOrEqual(mostWrong);
  });

  it.each(sets)(
    '%s: most passages in other languages still refused',
    (_set, files, _mostWrong, fewestRefused) => {
      const found = passages(files)
        .filter(({ lang }) => !LEARNING_LANGUAGES.includes(lang))
        .map(({ text }) => detectTextLanguage(text));
      expect(found.filter((language) => language === 'other').length).toBeGreaterThanOrEqual(fewestRefused);
    },
  );
});
