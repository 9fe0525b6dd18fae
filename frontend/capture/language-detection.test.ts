import { describe, expect, it, vi } from 'vitest';
import { detectCaptureLanguage, detectTextLanguage, type RankTrigramLanguages } from './language-detection';

const neverAsked: RankTrigramLanguages = () => {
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
  ])('%s', (_case, text, expected) => {
    expect(detectTextLanguage(text, neverAsked)).toBe(expected);
  });

  it.each([
    ['English', 'The athlete finally understood why the training mattered so much to everyone.', 'en'],
    ['German', 'Der Sportler hat nach vielen Jahren harter Arbeit endlich sein Ziel erreicht.', 'de'],
    ['Spanish', 'El atleta por fin consiguió su objetivo después de muchos años de trabajo duro.', 'es'],
    ['Turkish', 'Sporcu yıllarca süren sıkı çalışmanın ardından sonunda hedefine ulaştı.', 'tr'],
  ])('Latin text in %s is told by trigrams', (_case, text, expected) => {
    expect(detectTextLanguage(text)).toBe(expected);
  });

  it.each([
    ['an undetermined answer', [['und', 1]], null],
    ['no candidates', [], null],
    ['a language outside the ten', [['nld', 1]], 'other'],
    [
      'one of the ten',
      [
        ['ita', 1],
        ['spa', 0.9],
      ],
      'it',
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
    const rank = vi.fn<RankTrigramLanguages>(() => [['deu', 1]]);
    expect(detectCaptureLanguage('Ein ziemlich langer deutscher Satz.', ['de', 'en', 'xx'], rank)).toBe('de');
    expect(rank).toHaveBeenCalledWith('Ein ziemlich langer deutscher Satz.', ['deu', 'eng']);
  });

  it('does not ask when fewer than two profile languages can be detected', () => {
    expect(detectCaptureLanguage('A fairly long sentence to test.', ['en', 'xx'], neverAsked)).toBeNull();
  });

  it.each([
    [
      'a runner-up above the bound is too close to call',
      [
        ['eng', 1],
        ['deu', 0.9],
      ],
      null,
    ],
    [
      'a runner-up exactly at the bound does not block',
      [
        ['eng', 1],
        ['deu', 0.85],
      ],
      'en',
    ],
    ['undetermined', [['und', 1]], null],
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
