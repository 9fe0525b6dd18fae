import { describe, expect, it } from 'vitest';
import { chooseSpeechLanguage } from './speak-button';

describe('the language a captured word is spoken in', () => {
  // [text's language, destination's target, analysis language, learner's target] → spoken in
  it.each([
    [['de', 'en', 'fr', 'es'], 'de'],
    [[null, 'en', 'fr', 'es'], 'en'],
    [[null, null, 'fr', 'es'], 'fr'],
    [[null, null, undefined, 'ja'], 'ja'],
    [[null, '', '', 'tr'], 'tr'],
    // A language the speech engine has no locale for is passed over.
    [[null, 'xx', 'ko', 'ru'], 'ru'],
    [[null, null, undefined, 'ko'], 'en'],
    [['zh', null, 'en', 'en'], 'zh'],
  ] as const)('%j → %s', (candidates, expected) => {
    expect(chooseSpeechLanguage(candidates)).toBe(expected);
  });
});
