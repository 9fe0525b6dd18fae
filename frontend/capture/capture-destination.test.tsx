import { describe, expect, it } from 'vitest';
import { renderHook } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import type { ReactNode } from 'react';
import { i18n, init } from '../foundation/i18n/runtime';
import type { LearningProfile } from '../foundation/resources/account/learning-profiles';
import { chooseDestination } from './capture-destination';
import { useCaptureStateCopy } from './capture-state-copy';

const profile = (
  id: string,
  targetLanguage: string,
  extra: Partial<LearningProfile> = {},
): LearningProfile => ({
  id,
  targetLanguage,
  isDefault: false,
  archivedAt: null,
  ...extra,
});

const EN = profile('en', 'en');
const DE_DEFAULT = profile('de', 'de', { isDefault: true });
const FR_ARCHIVED = profile('fr', 'fr', { archivedAt: '2026-01-01T00:00:00Z' });
const ALL_OFFERED = ['en', 'tr', 'de', 'es', 'fr', 'it', 'ja', 'pt', 'ru', 'zh'];

const ENGLISH = 'The athlete finally understood why the training mattered so much.';
const RUSSIAN = 'Привет, как дела?';
const GREEK = 'Καλημέρα σε όλους τους φίλους';
const FRENCH = 'Je voudrais apprendre le français pendant les longues vacances.';

describe('chooseDestination', () => {
  it.each([
    ['the profile of the detected language', ENGLISH, [EN, DE_DEFAULT], ALL_OFFERED, 'en', 'ready', null],
    [
      'Russian without a Russian profile: default profile, addable',
      RUSSIAN,
      [EN, DE_DEFAULT],
      ALL_OFFERED,
      'de',
      'addable',
      'ru',
    ],
    [
      'Russian not offered by the service',
      RUSSIAN,
      [EN, DE_DEFAULT],
      ['en', 'de'],
      'de',
      'unsupported',
      'ru',
    ],
    ['offer not known yet counts as addable', RUSSIAN, [EN, DE_DEFAULT], [], 'de', 'addable', 'ru'],
    ['a language outside the ten', GREEK, [EN, DE_DEFAULT], ALL_OFFERED, 'de', 'unsupported', null],
    [
      'a short text is ready with the default',
      'Hello there',
      [EN, DE_DEFAULT],
      ALL_OFFERED,
      'de',
      'ready',
      null,
    ],
    ['an archived profile does not count', FRENCH, [EN, FR_ARCHIVED], ALL_OFFERED, 'en', 'addable', 'fr'],
    [
      'without a default the first active profile',
      'Hello there',
      [FR_ARCHIVED, EN],
      ALL_OFFERED,
      'en',
      'ready',
      null,
    ],
    ['a single profile takes every text', RUSSIAN, [EN], ALL_OFFERED, 'en', 'addable', 'ru'],
  ])('%s', (_case, text, profiles, offered, profileId, state, stateLanguage) => {
    const chosen = chooseDestination(text, profiles, offered);
    expect(chosen.profile?.id).toBe(profileId);
    expect(chosen.targetLanguage).toBe(chosen.profile?.targetLanguage);
    expect(chosen.captureState).toBe(state);
    expect(chosen.stateLanguage).toBe(stateLanguage);
  });

  it('has no profile and cannot change while the profiles are not loaded', () => {
    const chosen = chooseDestination(ENGLISH, undefined, []);
    expect(chosen).toMatchObject({
      profile: null,
      targetLanguage: null,
      canChange: false,
      captureState: 'addable',
    });
  });

  it('can change only with more than one active profile', () => {
    expect(chooseDestination(ENGLISH, [EN, FR_ARCHIVED], []).canChange).toBe(false);
    expect(chooseDestination(ENGLISH, [EN, DE_DEFAULT], []).canChange).toBe(true);
  });
});

describe('useCaptureStateCopy', () => {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <I18nextProvider i18n={i18n}>{children}</I18nextProvider>
  );

  it.each([
    [
      'ready',
      { captureState: 'ready', stateLanguage: null },
      { body: null, action: null, isActionable: false },
    ],
    [
      'addable',
      { captureState: 'addable', stateLanguage: 'ru' },
      {
        body: 'You have no Russian profile yet. Add one and this word goes straight into it.',
        action: 'Add Russian',
        isActionable: true,
      },
    ],
    [
      'unsupported with a language',
      { captureState: 'unsupported', stateLanguage: 'ja' },
      {
        body: 'Korvel does not support Japanese yet. You can still hear the text, but not look it up.',
        action: 'Not supported yet',
        isActionable: false,
      },
    ],
    [
      'unsupported unknown language',
      { captureState: 'unsupported', stateLanguage: null },
      {
        body: 'Korvel does not support this language yet. You can still hear the text, but not look it up.',
        action: 'Not supported yet',
        isActionable: false,
      },
    ],
  ] as const)('%s', async (_case, destination, expected) => {
    await init();
    await i18n.changeLanguage('en');
    const { result } = renderHook(() => useCaptureStateCopy(destination), {
      wrapper,
    });
    expect(result.current).toEqual(expected);
  });
});
