import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { changeLanguage, i18n, init } from '../../../foundation/i18n/runtime';
import { useVoiceStore } from '../../../foundation/design-system/voice-store';
import { AppLanguageSheet } from '../language/app-language-sheet';
import { failure, preferenceService, renderSheet } from '../settings-test-kit';
import { LearningProfilesSheet } from './learning-profiles-sheet';
import { LearningSheet } from './learning-sheet';
import {
  adoptPracticeModules,
  PRACTICE_MODULES,
  REVIEW_DAYS,
  togglePracticeModule,
} from './practice-modules';

beforeAll(() => init());
afterEach(async () => {
  cleanup();
  vi.unstubAllGlobals();
  useVoiceStore.setState({ voiceIdByLanguage: {} });
  if (i18n.language !== 'en') await changeLanguage('en');
});

describe('practice modules', () => {
  it.each([
    ['two modules and an unknown key', ['Cloze', 'Hangman', 'Telepathy'], PRACTICE_MODULES],
    ['nothing stored', undefined, PRACTICE_MODULES],
    [
      'three known modules, a repeat among them',
      ['LetterGrid', 'Cloze', 'Cloze', 'Hangman'],
      ['LetterGrid', 'Cloze', 'Hangman'],
    ],
  ])('adopting %s', (_, stored, expected) => {
    expect(adoptPracticeModules(stored)).toEqual(expected);
  });

  it('keeps at least three and adds at the end', () => {
    const three = ['Cloze', 'Hangman', 'Register'] as const;
    expect(togglePracticeModule(three, 'Hangman')).toBe(three);
    expect(togglePracticeModule(three, 'Flashcard')).toEqual([...three, 'Flashcard']);
    expect(togglePracticeModule([...three, 'Flashcard'], 'Cloze')).toEqual([
      'Hangman',
      'Register',
      'Flashcard',
    ]);
  });

  it('reviews fall on days 2, 5, 11, 24 and 49', () => {
    expect(REVIEW_DAYS).toEqual([2, 5, 11, 24, 49]);
  });
});

describe('LearningSheet', () => {
  const tile = (name: string) => screen.getByRole('button', { name });

  it('shows all twelve when the stored list is unusable, and sends the selection after each change', async () => {
    const service = preferenceService({
      targetLanguage: 'de',
      practiceModules: ['Cloze', 'Hangman', 'Nope'],
    });
    renderSheet(<LearningSheet />);
    await waitFor(() => expect(service.linesOf('GET /v1/preferences')).toHaveLength(1));
    await waitFor(() => expect(tile('Fill-In').getAttribute('aria-pressed')).toBe('true'));
    expect(screen.getAllByRole('button', { pressed: true })).toHaveLength(12);
    fireEvent.click(tile('MCQ'));
    await waitFor(() => expect(service.patches()).toHaveLength(1));
    expect(service.patches()[0]).toEqual({
      practiceModules: PRACTICE_MODULES.filter((module) => module !== 'MultipleChoice'),
    });
  });

  it('with exactly three chosen, pressing one of them changes nothing and sends nothing', async () => {
    const service = preferenceService({
      targetLanguage: 'de',
      practiceModules: ['Cloze', 'Hangman', 'Register'],
    });
    renderSheet(<LearningSheet />);
    await waitFor(() => expect(tile('Flash Cards').getAttribute('aria-pressed')).toBe('false'));
    fireEvent.click(tile('Hangman'));
    expect(tile('Hangman').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(tile('Flash Cards'));
    await waitFor(() =>
      expect(service.patches()).toEqual([{ practiceModules: ['Cloze', 'Hangman', 'Register', 'Flashcard'] }]),
    );
  });

  it('keeps the learner’s selection when a failed update refreshes the cached preferences', async () => {
    const service = preferenceService(
      { targetLanguage: 'de', practiceModules: ['Cloze', 'Hangman', 'Register', 'Flashcard'] },
      { patch: () => false },
    );
    renderSheet(<LearningSheet />);
    await waitFor(() => expect(tile('MCQ').getAttribute('aria-pressed')).toBe('false'));
    fireEvent.click(tile('Flash Cards'));
    await waitFor(() => expect(service.patches()).toHaveLength(1));
    expect(tile('Flash Cards').getAttribute('aria-pressed')).toBe('false');
  });

  it('lists the language’s voices, stores the choice per language and speaks a preview', async () => {
    preferenceService({ targetLanguage: 'de', practiceModules: [] });
    const spoken: SpeechSynthesisUtterance[] = [];
    const voices = [
      { voiceURI: 'anna', name: 'Anna', lang: 'de-DE', localService: true, default: false },
      { voiceURI: 'sam', name: 'Sam', lang: 'en-US', localService: true, default: true },
    ];
    vi.stubGlobal('speechSynthesis', {
      getVoices: () => voices,
      speak: (utterance: SpeechSynthesisUtterance) => spoken.push(utterance),
      cancel: () => {},
      addEventListener: () => {},
      removeEventListener: () => {},
    });
    vi.stubGlobal(
      'SpeechSynthesisUtterance',
      class {
        lang = '';
        voice: unknown = null;
        rate = 1;
        constructor(public text: string) {}
      },
    );
    renderSheet(<LearningSheet />);
    const picker = await screen.findByRole('button', { name: 'Pronunciation Voice: Automatic' });
    fireEvent.click(picker);
    const options = within(await screen.findByRole('listbox')).getAllByRole('option');
    expect(options.map((option) => option.textContent)).toEqual([
      'AutomaticWhatever this device picks',
      'Annade-DE',
    ]);
    fireEvent.click(options[1]!);
    expect(useVoiceStore.getState().voiceIdByLanguage).toEqual({ de: 'anna' });
    await waitFor(() => expect(spoken.map((utterance) => utterance.text)).toEqual(['Aussprache']));
    screen.getByRole('button', { name: 'Pronunciation Voice: Anna · de-DE' });
  });

  it('says when the device has no voice for the language', async () => {
    preferenceService({ targetLanguage: 'ja' });
    vi.stubGlobal('speechSynthesis', undefined);
    renderSheet(<LearningSheet />);
    await screen.findByText('This device has no voice for that language yet.');
  });
});

describe('LearningProfilesSheet', () => {
  function openProfiles({ switchFails = false } = {}) {
    const profiles = [
      { id: 'p-de', targetLanguage: 'de', isDefault: true, archivedAt: null },
      { id: 'p-fr', targetLanguage: 'fr', isDefault: false, archivedAt: '2026-01-01T00:00:00Z' },
    ];
    const service = preferenceService(
      { targetLanguage: 'de' },
      {
        patch: (body) => {
          if (switchFails) return false;
          if (body.targetLanguage && !profiles.some((p) => p.targetLanguage === body.targetLanguage)) {
            profiles.push({
              id: `p-${body.targetLanguage}`,
              targetLanguage: body.targetLanguage,
              isDefault: false,
              archivedAt: null,
            });
          }
          for (const profile of profiles) profile.isDefault = profile.targetLanguage === body.targetLanguage;
          return true;
        },
        routes: {
          'GET /v1/preferences/profiles': () => ({ status: 200, body: { data: profiles } }),
          'GET /v1/onboarding/options': () => ({
            status: 200,
            body: {
              data: {
                targetLanguages: ['en', 'de', 'fr', 'ja'].map((code) => ({ code, labels: {} })),
                nativeLanguages: [],
                purposes: [],
                interests: [],
                proficiencyLevels: [],
                maxLearningPurposes: 3,
                maxInterestTopics: 3,
                belowThresholdLevels: [],
              },
            },
          }),
        },
      },
    );
    const onSwitched = vi.fn();
    renderSheet(<LearningProfilesSheet onSwitched={onSwitched} />);
    return { service, onSwitched };
  }

  it('lists the profiles, the parked one marked, and the languages still to add', async () => {
    openProfiles();
    await screen.findByRole('button', { name: /German/ });
    expect(screen.getByRole('button', { name: /German/ }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByRole('button', { name: /French/ }).textContent).toContain('Parked');
    screen.getByText('ADD A LANGUAGE');
    expect(screen.queryByRole('button', { name: /English/ })).not.toBeNull();
    expect(screen.getByRole('button', { name: /Japanese/ }).getAttribute('aria-pressed')).toBeNull();
  });

  it('adding ja switches to it, then the profile list holds it and the sheet is done', async () => {
    const { service, onSwitched } = openProfiles();
    fireEvent.click(await screen.findByRole('button', { name: /Japanese/ }));
    await waitFor(() => expect(onSwitched).toHaveBeenCalledTimes(1));
    expect(service.patches()).toEqual([{ targetLanguage: 'ja' }]);
    await waitFor(() =>
      expect(screen.getByRole('button', { name: /Japanese/ }).getAttribute('aria-pressed')).toBe('true'),
    );
  });

  it('pressing the active profile is done at once, without a request', async () => {
    const { service, onSwitched } = openProfiles();
    fireEvent.click(await screen.findByRole('button', { name: /German/ }));
    expect(onSwitched).toHaveBeenCalledTimes(1);
    expect(service.patches()).toEqual([]);
  });

  it('a failed switch enables the tiles again and is not reported as done', async () => {
    const { service, onSwitched } = openProfiles({ switchFails: true });
    fireEvent.click(await screen.findByRole('button', { name: /French/ }));
    await waitFor(() => expect(service.patches()).toHaveLength(1));
    await waitFor(() =>
      expect(screen.getByRole('button', { name: /French/ }).hasAttribute('disabled')).toBe(false),
    );
    expect(onSwitched).not.toHaveBeenCalled();
  });
});

describe('AppLanguageSheet', () => {
  it('shows what each option gives now, and the interface follows a choice at once', async () => {
    const service = preferenceService({ appLanguage: 'system', nativeLanguage: 'de', targetLanguage: 'ja' });
    renderSheet(<AppLanguageSheet />);
    const target = await screen.findByRole('button', { name: /Language I'm learning/ });
    await waitFor(() => expect(target.textContent).toContain('日本語'));
    expect(screen.getByRole('button', { name: /My language/ }).textContent).toContain('Deutsch');
    expect(screen.getByRole('button', { name: /^System/ }).getAttribute('aria-pressed')).toBe('true');

    fireEvent.click(screen.getByRole('button', { name: 'Français' }));
    expect(screen.getByRole('button', { name: 'Français' }).getAttribute('aria-pressed')).toBe('true');
    await waitFor(() => expect(i18n.language).toBe('fr'));
    expect(service.patches()).toEqual([{ appLanguage: 'fr' }]);
  });

  it('says so when the choice could not be saved, and keeps it chosen', async () => {
    preferenceService({ appLanguage: 'en', targetLanguage: 'de' }, { patch: () => false });
    renderSheet(<AppLanguageSheet />);
    await waitFor(() =>
      expect(screen.getByRole('button', { name: 'English' }).getAttribute('aria-pressed')).toBe('true'),
    );
    fireEvent.click(screen.getByRole('button', { name: 'Deutsch' }));
    await screen.findByText("Couldn't save your choice. Try again in a moment.");
    expect(screen.getByRole('button', { name: 'Deutsch' }).getAttribute('aria-pressed')).toBe('true');
    expect(i18n.language).toBe('en');
  });

  it('a failed request shows the error without touching the service state', async () => {
    preferenceService({ appLanguage: 'en' }, { routes: { 'PATCH /v1/preferences': () => failure(503) } });
    renderSheet(<AppLanguageSheet />);
    fireEvent.click(await screen.findByRole('button', { name: 'Italiano' }));
    await screen.findByText("Couldn't save your choice. Try again in a moment.");
  });
});
