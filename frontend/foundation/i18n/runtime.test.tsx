import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { APP_LANGUAGE_STORAGE_KEY } from './language-pin';
import { SUPPORTED_LANGUAGES } from './supported-languages';
import { preferLanguages } from './test-support';

// The runtime is one instance per window; each test loads a fresh copy of the modules, as a
// new window would.
async function freshWindow() {
  vi.resetModules();
  const runtime = await import('./runtime');
  const { useLocaleStore } = await import('./locale-store');
  const { getAcceptLanguage } = await import('../api/api-client');
  return { ...runtime, useLocaleStore, getAcceptLanguage };
}

async function startedWindow() {
  const window = await freshWindow();
  await window.init();
  return window;
}

beforeEach(() => {
  preferLanguages(['en-US']);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('start of the runtime', () => {
  it.each([
    {
      stored: null,
      languages: ['pt-BR', 'en-US'],
      pinned: 'system',
      resolved: 'pt',
    },
    {
      stored: null,
      languages: ['nl-NL', 'de-DE'],
      pinned: 'system',
      resolved: 'de',
    },
    { stored: null, languages: ['nl-NL'], pinned: 'system', resolved: 'en' },
    {
      stored: 'system',
      languages: ['ja-JP'],
      pinned: 'system',
      resolved: 'ja',
    },
    { stored: 'ru', languages: ['pt-BR'], pinned: 'ru', resolved: 'ru' },
    { stored: 'xx', languages: ['fr-FR'], pinned: 'system', resolved: 'fr' },
  ])('pin $stored with $languages starts in $resolved', async ({ stored, languages, pinned, resolved }) => {
    if (stored !== null) localStorage.setItem(APP_LANGUAGE_STORAGE_KEY, stored);
    preferLanguages(languages);
    const window = await freshWindow();
    expect(window.getAcceptLanguage()).toBe('en');

    await window.init();

    expect(window.i18n.language).toBe(resolved);
    expect(window.useLocaleStore.getState()).toMatchObject({
      pinned,
      resolved,
    });
    expect(window.getAcceptLanguage()).toBe(resolved);
  });

  it('starts once for calls that overlap, and again after a failed start', async () => {
    const window = await freshWindow();
    const start = vi.spyOn(window.i18n, 'init').mockRejectedValueOnce(new Error('no texts'));
    const first = window.init();
    expect(window.init()).toBe(first);
    await expect(first).rejects.toThrow('no texts');
    expect(window.useLocaleStore.getState().resolved).toBe('en');

    const second = window.init();
    expect(window.init()).toBe(second);
    await second;
    expect(start).toHaveBeenCalledTimes(2);
    expect(window.i18n.t('common:close')).toBe('Close');
  });

  it('logs a failed start and lets the interface render keys', async () => {
    const window = await freshWindow();
    const failure = new Error('no texts');
    vi.spyOn(window.i18n, 'init').mockRejectedValueOnce(failure);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});

    await expect(window.startLanguageRuntime()).resolves.toBeUndefined();

    expect(log).toHaveBeenCalledWith('[i18n] init failed - rendering with untranslated keys', failure);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { useTranslation } = await import('react-i18next');
    function CloseLabel() {
      const { t } = useTranslation();
      return <span>{t('close')}</span>;
    }
    render(<CloseLabel />);
    expect(screen.getByText('close')).toBeTruthy();
    expect(window.i18n.t('common:desktopTray.open')).toBe('desktopTray.open');
  });
});

describe('texts through the runtime', () => {
  it.each([
    { language: 'en', count: 1, expected: '1 turn' },
    { language: 'en', count: 0, expected: '0 turns' },
    { language: 'en', count: 2, expected: '2 turns' },
    { language: 'ru', count: 1, expected: '1 реплика' },
    { language: 'ru', count: 3, expected: '3 реплики' },
    { language: 'ru', count: 21, expected: '21 реплика' },
    { language: 'ru', count: 1.5, expected: '1.5 реплик' },
    // Russian "many" has no member in this family: the Russian "other" text shows, not English.
    { language: 'ru', count: 5, expected: '5 реплик' },
    { language: 'ru', count: 11, expected: '11 реплик' },
    // Japanese only ever asks for "other", even for 1.
    { language: 'ja', count: 1, expected: '1 往復' },
    { language: 'de', count: 1, expected: '1 Beitrag' },
    // French "many" (a million) has no member anywhere: the French "other" text shows.
    { language: 'fr', count: 1_000_000, expected: '1000000 répliques' },
  ])('$language with count $count reads "$expected"', async ({ language, count, expected }) => {
    const window = await startedWindow();
    await window.changeLanguage(language as 'en' | 'ru' | 'ja' | 'de' | 'fr');
    expect(window.i18n.t('dialogues:list.turns', { count })).toBe(expected);
  });

  it('fills placeholders without escaping markup characters', async () => {
    const window = await startedWindow();
    const word = '<b>"fish" & chips</b>';
    expect(
      window.i18n.t('vocabulary:card.shareMessage', {
        word,
        link: 'https://x.test/?a=1&b=2',
      }),
    ).toBe(`I just learned "${word}" on Korvel: https://x.test/?a=1&b=2`);
  });

  it('reads a key without a namespace from common', async () => {
    const window = await startedWindow();
    expect(window.i18n.t('desktopTray.quit')).toBe('Quit Korvel');
  });

  it('falls back to English for a missing text, keeps an empty one, and shows an unknown key', async () => {
    const window = await startedWindow();
    window.i18n.addResourceBundle('tr', 'common', {
      close: 'Kapat',
      desktopTray: { open: '' },
    });
    await window.changeLanguage('tr');
    expect(window.i18n.t('common:close')).toBe('Kapat');
    expect(window.i18n.t('common:desktopTray.quit')).toBe('Quit Korvel');
    expect(window.i18n.t('common:desktopTray.open')).toBe('');
    expect(window.i18n.t('common:nowhere' as 'common:close')).toBe('nowhere');
  });

  it('gives translators fixed to another language', async () => {
    const window = await startedWindow();
    window.i18n.addResourceBundle('de', 'common', { close: 'Schließen' });
    expect(window.i18n.getFixedT('de', 'common')('close')).toBe('Schließen');
    expect(window.i18n.language).toBe('en');
  });
});

describe('switching the language', () => {
  it('reads a language the page has not needed yet, and keeps it once read', async () => {
    const window = await startedWindow();
    const { textResources } = await import('./text-resources');
    const unread = (language: string) =>
      Object.getOwnPropertyDescriptor(textResources, language)?.get !== undefined;
    // Started in English, the page has not parsed the nine other languages.
    expect(SUPPORTED_LANGUAGES.filter(unread)).toEqual(SUPPORTED_LANGUAGES.filter((code) => code !== 'en'));

    expect(window.i18n.getFixedT('ja', 'common')('close')).toBe('閉じる');
    await window.changeLanguage('de');
    expect(window.i18n.t('common:close')).toBe('Schließen');
    expect(window.i18n.t('dialogues:list.turns', { count: 2 })).toBe('2 Beiträge');
    expect(unread('de')).toBe(false);

    // What the runtime adds to a language read once stays: it is not read afresh.
    window.i18n.addResource('de', 'common', 'close', 'Zu');
    expect(window.i18n.t('common:close')).toBe('Zu');
  });

  it('changeLanguage switches the texts, the store and the header', async () => {
    const window = await startedWindow();
    await window.changeLanguage('ja');
    expect(window.i18n.language).toBe('ja');
    expect(window.useLocaleStore.getState().resolved).toBe('ja');
    expect(window.getAcceptLanguage()).toBe('ja');
    expect(document.documentElement.lang).toBe('ja');
  });

  it.each([
    { other: 'de', changed: true, pinned: 'de', resolved: 'de' },
    { other: 'system', changed: true, pinned: 'system', resolved: 'it' },
    // Same language as now: nothing changes, the pin in the store included.
    { other: 'en', changed: false, pinned: 'system', resolved: 'en' },
  ])('a pin $other from the other window', async ({ other, changed, pinned, resolved }) => {
    localStorage.setItem(APP_LANGUAGE_STORAGE_KEY, 'en');
    preferLanguages(['it-IT']);
    const window = await startedWindow();
    window.useLocaleStore.setState({ pinned: 'system' });
    const switchLanguage = vi.spyOn(window.i18n, 'changeLanguage');

    localStorage.setItem(APP_LANGUAGE_STORAGE_KEY, other);
    await window.syncLocaleFromStorage();

    expect(switchLanguage).toHaveBeenCalledTimes(changed ? 1 : 0);
    expect(window.useLocaleStore.getState()).toMatchObject({
      pinned,
      resolved,
    });
    expect(window.i18n.language).toBe(resolved);
  });
});
