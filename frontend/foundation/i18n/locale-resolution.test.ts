// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import { APP_LANGUAGE_STORAGE_KEY, readPinnedLanguage, writePinnedLanguage } from './language-pin';
import {
  resolveAppLocale,
  resolveDeviceLocale,
  resolveInterfaceLocale,
  resolveSupportedInterfaceLocale,
} from './locale-resolution';
import { SUPPORTED_LANGUAGES } from './supported-languages';
import { preferLanguages } from './test-support';

describe('resolveDeviceLocale', () => {
  it.each([
    { languages: ['pt-BR', 'en-US'], expected: 'pt' },
    { languages: ['nl-NL', 'de-DE'], expected: 'de' },
    { languages: ['nl-NL'], expected: 'en' },
    { languages: ['zh-TW', 'ja'], expected: 'zh' },
    { languages: ['RU-ru'], expected: 'ru' },
    { languages: [], expected: 'en' },
  ])('prefers $languages -> $expected', ({ languages, expected }) => {
    preferLanguages(languages);
    expect(resolveDeviceLocale()).toBe(expected);
  });

  it('uses the single language when the web view gives no list', () => {
    preferLanguages([], 'fr-CA');
    expect(resolveDeviceLocale()).toBe('fr');
  });
});

describe('resolveAppLocale', () => {
  it('keeps a pinned language and follows the web view for "system"', () => {
    preferLanguages(['it-IT']);
    expect(resolveAppLocale('ja')).toBe('ja');
    expect(resolveAppLocale('system')).toBe('it');
  });
});

describe('resolveInterfaceLocale', () => {
  const base = { deviceLocale: 'de', nativeLanguage: 'tr', targetLanguage: 'es' };
  it.each([
    { prefs: { ...base, appLanguage: 'target' }, expected: 'es' },
    { prefs: { ...base, appLanguage: 'native' }, expected: 'tr' },
    { prefs: { ...base, appLanguage: 'native', nativeLanguage: '' }, expected: 'es' },
    { prefs: { ...base, appLanguage: 'system' }, expected: 'de' },
    { prefs: { ...base, appLanguage: '' }, expected: 'de' },
    { prefs: { ...base, appLanguage: null }, expected: 'de' },
    { prefs: { ...base }, expected: 'de' },
    { prefs: { ...base, appLanguage: 'system', deviceLocale: null }, expected: 'es' },
    { prefs: { appLanguage: 'target' }, expected: 'en' },
    { prefs: { ...base, appLanguage: 'ko' }, expected: 'ko' },
    { prefs: { ...base, appLanguage: 'fr' }, expected: 'fr' },
  ])('$prefs -> $expected', ({ prefs, expected }) => {
    expect(resolveInterfaceLocale(prefs)).toBe(expected);
  });
});

describe('resolveSupportedInterfaceLocale', () => {
  it.each([
    { appLanguage: 'ko', supported: SUPPORTED_LANGUAGES, expected: 'en' },
    { appLanguage: 'ja', supported: SUPPORTED_LANGUAGES, expected: 'ja' },
    { appLanguage: 'ko', supported: ['de', 'fr'], expected: 'de' },
    { appLanguage: 'fr', supported: ['de', 'fr'], expected: 'fr' },
  ])('$appLanguage within $supported -> $expected', ({ appLanguage, supported, expected }) => {
    expect(resolveSupportedInterfaceLocale({ appLanguage }, supported)).toBe(expected);
  });
});

describe('the pinned language', () => {
  it.each([
    { stored: null, expected: 'system' },
    { stored: 'system', expected: 'system' },
    { stored: 'ja', expected: 'ja' },
    { stored: 'xx', expected: 'system' },
    { stored: 'pt-BR', expected: 'system' },
  ])('stored $stored reads as $expected', async ({ stored, expected }) => {
    if (stored !== null) localStorage.setItem(APP_LANGUAGE_STORAGE_KEY, stored);
    await expect(readPinnedLanguage()).resolves.toBe(expected);
  });

  it('reads as "system" when the storage cannot be read', async () => {
    localStorage.setItem(APP_LANGUAGE_STORAGE_KEY, 'ja');
    const getItem = vi.spyOn(localStorage, 'getItem').mockImplementation(() => {
      throw new Error('storage unavailable');
    });
    await expect(readPinnedLanguage()).resolves.toBe('system');
    getItem.mockRestore();
  });

  it('is written under its key, and a refused write rejects', async () => {
    await writePinnedLanguage('ru');
    expect(localStorage.getItem(APP_LANGUAGE_STORAGE_KEY)).toBe('ru');
    const setItem = vi.spyOn(localStorage, 'setItem').mockImplementation(() => {
      throw new Error('quota exceeded');
    });
    await expect(writePinnedLanguage('de')).rejects.toThrow('quota exceeded');
    setItem.mockRestore();
  });
});
