import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../bridge/fake-host-bridge';
import type { LexiconAnalysis } from '../foundation/analysis/analysis-types';
import type { LearningProfile } from '../foundation/resources/account/learning-profiles';
import { buildCreateVocabularyPayload, webSourceUrl } from './save-payload';

const ANALYSIS: LexiconAnalysis = {
  language: 'en',
  lemma: 'persistent',
  partOfSpeech: 'adjective',
  ipa: 'pəˈsɪstənt',
  definition: 'continuing firmly',
  formal: true,
  informal: false,
  cefrLevel: 'b2',
  synonyms: ['tenacious'],
  examples: ['A persistent cough.'],
  translations: {
    de: { translation: 'beharrlich' },
  } as LexiconAnalysis['translations'],
};

const PROFILE: LearningProfile = {
  id: 'p-de',
  targetLanguage: 'de',
  isDefault: true,
  archivedAt: null,
};

describe('buildCreateVocabularyPayload', () => {
  let host: FakeHostBridge | undefined;
  afterEach(() => {
    host?.remove();
    host = undefined;
  });

  it('fills the keys in order, takes the profile language and leaves absent values out', () => {
    const payload = buildCreateVocabularyPayload(ANALYSIS, 'A persistent effort.', PROFILE, null);
    expect(Object.keys(payload)).toEqual([
      'language',
      'profileId',
      'partOfSpeech',
      'lemma',
      'ipa',
      'sourceText',
      'definition',
      'formal',
      'informal',
      'cefrLevel',
      'synonyms',
      'translations',
      'examples',
      'captureSource',
    ]);
    expect(payload).toMatchObject({
      language: 'de',
      profileId: 'p-de',
      sourceText: 'A persistent effort.',
    });
    expect(JSON.parse(JSON.stringify(payload))).toEqual(payload);
  });

  it.each([
    ['without profile the analysis language is used', ANALYSIS, null, { language: 'en' }],
    [
      'the analysis sourceText wins over the captured text',
      { ...ANALYSIS, sourceText: 'from service' },
      PROFILE,
      { sourceText: 'from service' },
    ],
  ])('%s', (_case, analysis, profile, expected) => {
    expect(buildCreateVocabularyPayload(analysis, 'captured', profile, undefined)).toMatchObject(expected);
  });

  it('has no profileId without a profile', () => {
    expect(buildCreateVocabularyPayload(ANALYSIS, 'captured', null, null)).not.toHaveProperty('profileId');
  });

  it.each([
    ['in a plain browser, no address', false, null, { captureSurface: 'web' }],
    ['inside the desktop host, no address', true, null, { captureSurface: 'desktop' }],
    [
      'a recognised service on a subdomain',
      true,
      'https://m.youtube.com/watch?v=1',
      {
        captureSurface: 'desktop',
        sourceUrl: 'https://m.youtube.com/watch?v=1',
        sourceHost: 'm.youtube.com',
        sourcePlatform: 'youtube',
      },
    ],
    [
      'an unknown site',
      false,
      'http://Example.org/a',
      {
        captureSurface: 'web',
        sourceUrl: 'http://Example.org/a',
        sourceHost: 'example.org',
        sourcePlatform: 'other',
      },
    ],
    [
      'an address of another scheme is dropped',
      true,
      'file:///home/me/notes.txt',
      { captureSurface: 'desktop' },
    ],
    ['a script address is dropped', false, 'javascript:alert(1)', { captureSurface: 'web' }],
    [
      'an unparsable web address keeps only the address',
      false,
      'https://',
      { captureSurface: 'web', sourceUrl: 'https://' },
    ],
  ])('captureSource %s', (_case, desktop, address, expected) => {
    if (desktop) host = installFakeHostBridge();
    const { captureSource } = buildCreateVocabularyPayload(ANALYSIS, 'captured', PROFILE, address);
    expect(captureSource).toEqual(expected);
    expect(Object.keys(captureSource ?? {})).toEqual(Object.keys(expected));
  });
});

describe('webSourceUrl', () => {
  it.each([
    [' HTTPS://a.b/c ', 'HTTPS://a.b/c'],
    ['http://a.b', 'http://a.b'],
    ['ftp://a.b', null],
    ['', null],
    [null, null],
  ])('%j gives %j', (address, expected) => {
    expect(webSourceUrl(address)).toBe(expected);
  });
});
