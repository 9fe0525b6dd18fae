import { describe, expect, it } from 'vitest';
import { parseSharedCapture } from './parse-shared-capture';

describe('parseSharedCapture', () => {
  it.each([
    ['quoted text', '  "Hello world"  ', { text: 'Hello world' }],
    ['curly double quotes', '\u201cBonjour\u201d', { text: 'Bonjour' }],
    ['curly single quotes', '\u2018 ciao \u2019', { text: 'ciao' }],
    ['a lone quote mark', '"', { text: '"' }],
    ['unmatched quotes', '"Hello\u201d', { text: '"Hello\u201d' }],
    [
      'words around an address',
      'Read this https://example.org/a?b=1 now',
      { text: 'Read this now', sourceUrl: 'https://example.org/a?b=1' },
    ],
    [
      'two addresses and words: the last is the source',
      'HTTP://one.example/x first\nsecond https://two.example/y',
      { text: 'first second', sourceUrl: 'https://two.example/y' },
    ],
    [
      'only addresses',
      ' https://one.example/x https://two.example/y ',
      { text: 'https://one.example/x https://two.example/y' },
    ],
    [
      'a quoted text with its address',
      '"Das Haus ist alt." https://example.de',
      { text: 'Das Haus ist alt.', sourceUrl: 'https://example.de' },
    ],
    ['another scheme is text', 'see ftp://files.example/a', { text: 'see ftp://files.example/a' }],
    ['nothing', '   ', { text: '' }],
  ])('%s', (_name, shared, expected) => {
    expect(parseSharedCapture(shared)).toEqual(expected);
  });
});
