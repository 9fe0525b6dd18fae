import { afterEach, describe, expect, it } from 'vitest';
import { findTokenByValue, tokenizeSourceText } from './tokenizer';

const texts = (passage: string) => tokenizeSourceText(passage).map((token) => token.text);
const values = (passage: string) => tokenizeSourceText(passage).map((token) => token.value);

describe('tokenizeSourceText with the engine segmenter', () => {
  it.each([
    ['Latin with punctuation', '  Hello, world!  ', ['Hello', 'world']],
    ['apostrophe inside a word', "Don't stop.", ["Don't", 'stop']],
    [
      'Turkish suffix after a typographic apostrophe',
      'İstanbul’da yaşıyorum, değil mi?',
      ['İstanbul’da', 'yaşıyorum', 'değil', 'mi'],
    ],
    ['Cyrillic', 'Привет, как дела?', ['Привет', 'как', 'дела']],
    ['Japanese without spaces', '私は学生です。', ['私', 'は', '学生', 'です']],
    ['Chinese without spaces', '我是学生', ['我是', '学生']],
    ['digits count as a word', '— 42 —', ['42']],
    ['a decimal number stays whole', 'Pi is 3.14', ['Pi', 'is', '3.14']],
    ['only punctuation', '... !!', []],
    ['blank', ' \n\t ', []],
  ])('%s', (_case, passage, expected) => {
    expect(texts(passage)).toEqual(expected);
  });

  it('numbers the kept tokens from 0 with members id, text, value in that order', () => {
    const tokens = tokenizeSourceText('  Hello, world!  ');
    expect(tokens).toEqual([
      { id: '0', text: 'Hello', value: 'Hello' },
      { id: '1', text: 'world', value: 'world' },
    ]);
    expect(Object.keys(tokens[0]!)).toEqual(['id', 'text', 'value']);
  });
});

describe('tokenizeSourceText without a segmenter', () => {
  const segmenter = Intl.Segmenter;
  afterEach(() => {
    Object.defineProperty(Intl, 'Segmenter', {
      value: segmenter,
      writable: true,
      configurable: true,
    });
  });

  it.each([
    [
      'keeps punctuation in the text, not in the value',
      '  Hello, world!  ',
      ['Hello,', 'world!'],
      ['Hello', 'world'],
    ],
    [
      'keeps inner apostrophes and hyphens',
      "«don't» e-mail end.",
      ["«don't»", 'e-mail', 'end.'],
      ["don't", 'e-mail', 'end'],
    ],
    [
      'splits at any Unicode white space',
      'один\u00a0два\u3000三',
      ['один', 'два', '三'],
      ['один', 'два', '三'],
    ],
    ['drops pieces without letters or digits, ids stay dense', 'a — b', ['a', 'b'], ['a', 'b']],
  ])('%s', (_case, passage, expectedTexts, expectedValues) => {
    Reflect.deleteProperty(Intl, 'Segmenter');
    const tokens = tokenizeSourceText(passage);
    expect(tokens.map((token) => token.text)).toEqual(expectedTexts);
    expect(tokens.map((token) => token.value)).toEqual(expectedValues);
    expect(tokens.map((token) => token.id)).toEqual(expectedTexts.map((_text, index) => String(index)));
  });
});

describe('findTokenByValue', () => {
  const tokens = tokenizeSourceText('Hello again, hello world');

  it.each([
    ['ignores case and surrounding space', ' HELLO ', '0'],
    ['gives the first of equal values', 'hello', '0'],
    ['exact match of a later word', 'world', '3'],
    ['no match', 'hell', undefined],
    ['empty word', '', undefined],
    ['blank word', '   ', undefined],
  ])('%s', (_case, word, expectedId) => {
    expect(findTokenByValue(tokens, word)?.id).toBe(expectedId);
  });
});

it('values of mixed scripts lose only outer non-letters', () => {
  expect(values('«Grüße», 東京!')).toEqual(['Grüße', '東京']);
});
