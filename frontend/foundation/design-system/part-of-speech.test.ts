import { describe, expect, it } from 'vitest';
import { localizePartOfSpeech, shortenPartOfSpeech } from './part-of-speech';

describe('part-of-speech labels', () => {
  it.each([
    ['de', ' Noun ', 'Substantiv'],
    ['ja', 'noun', 'Noun'],
    ['fr', 'phrasal verb', 'phrasal verb'],
    [' RU ', 'AUXILIARY', 'Вспомогательный глагол'],
    ['pt-BR', 'noun', 'Noun'],
    [undefined, 'verb', 'Verb'],
    ['en', 'constructor', 'constructor'],
  ])('localizePartOfSpeech(%j, %j) is %j', (locale, part, label) => {
    expect(localizePartOfSpeech(locale, part)).toBe(label);
  });

  it.each([
    ['en', 'noun', 'Noun'],
    ['es', 'noun', 'Sust.'],
    ['de', 'verb', 'Verb'],
    ['ru', 'verb', 'Глаг.'],
    ['it', 'article', 'Articolo'],
    ['ja', 'adjective', 'Adj.'],
    [null, 'particle', 'Part.'],
    ['fr', ' Phrasal Verb ', ' Phrasal Verb '],
  ])('shortenPartOfSpeech(%j, %j) is %j', (locale, part, label) => {
    expect(shortenPartOfSpeech(locale, part)).toBe(label);
  });

  it('gives null for an absent part', () => {
    expect([localizePartOfSpeech('en', null), shortenPartOfSpeech('en', undefined)]).toEqual([null, null]);
  });
});
