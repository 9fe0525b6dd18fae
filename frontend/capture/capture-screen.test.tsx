import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { I18nextProvider } from 'react-i18next';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../bridge/fake-host-bridge';
import type { LexiconAnalysis } from '../foundation/analysis/analysis-types';
import { useAuthStore } from '../foundation/auth/auth-store';
import { i18n, init } from '../foundation/i18n/runtime';
import {
  fakeService,
  newQueryClient,
  storeSessionTokens,
} from '../foundation/resources/words/words-test-kit';
import { CaptureAnalyzer } from './capture-analyzer';
import { CaptureResult } from './capture-result';
import { CaptureScreen } from './capture-screen';

// The analysis stream, driven by the test: each start is recorded and its result set by hand.
const stream = vi.hoisted(() => ({
  starts: [] as unknown[],
  state: { partial: null, data: null, isStreaming: false, error: null } as {
    partial: unknown;
    data: unknown;
    isStreaming: boolean;
    error: unknown;
  },
  rerender: () => {},
}));
vi.mock('../foundation/analysis/use-stream-analyze', async () => {
  const { useReducer, useEffect } = await import('react');
  return {
    useStreamAnalyzeLexicon: () => {
      const [, force] = useReducer((n: number) => n + 1, 0);
      useEffect(() => {
        stream.rerender = force;
      });
      return {
        ...stream.state,
        start: (body: unknown) => {
          stream.starts.push(body);
          return new Promise(() => {});
        },
        reset: () => {},
      };
    },
  };
});

const crash = vi.hoisted(() => ({ on: false }));
vi.mock('./capture-panel', async (importOriginal) => {
  const original = await importOriginal<typeof import('./capture-panel')>();
  return {
    CapturePanel: (props: Parameters<typeof original.CapturePanel>[0]) => {
      if (crash.on) throw new Error('broken content');
      return original.CapturePanel(props);
    },
  };
});

const ANALYSIS: LexiconAnalysis = {
  language: 'en',
  lemma: 'effort',
  definition: 'use of physical or mental energy',
  examples: ['one', 'two', 'three', 'four', 'five'],
};

let host: FakeHostBridge;

async function openCapture(search: string) {
  const router = createMemoryRouter(
    [
      { path: '/capture', Component: CaptureScreen },
      { path: '/', element: <p>start</p> },
    ],
    { initialEntries: [`/capture${search}`] },
  );
  render(
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={newQueryClient()}>
        <RouterProvider router={router} />
      </QueryClientProvider>
    </I18nextProvider>,
  );
  return router;
}

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
  host = installFakeHostBridge({
    label: 'capture',
    commands: {
      resize_capture_panel: () => null,
      set_panel_vibrancy: () => null,
    },
  });
  stream.starts = [];
  stream.state = { partial: null, data: null, isStreaming: false, error: null };
  crash.on = false;
});

afterEach(() => {
  cleanup();
  host.remove();
  vi.unstubAllGlobals();
  useAuthStore.setState({ isAuthenticated: false, user: null });
});

const saves = (service: ReturnType<typeof fakeService>) =>
  service.linesOf('POST /v1/vocabularies').map((request) => request.body);

describe('the capture screen in the panel window', () => {
  it('shows the no-text message for an empty text', async () => {
    fakeService({});
    await openCapture('');
    expect(await screen.findByText(/No text was shared\. Go back and select some text/)).toBeTruthy();
  });

  it('hides the panel and renders nothing when its content crashes', async () => {
    fakeService({});
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    crash.on = true;
    await openCapture('?text=hello');
    await waitFor(() => expect(host.windowOperations.map((op) => op.operation)).toContain('hide'));
    expect(logged).toHaveBeenCalledWith(
      '[capture-panel] content crashed - hiding the panel window',
      expect.any(Error),
    );
    expect(screen.queryByTestId('capture-panel')).toBeNull();
    logged.mockRestore();
  });

  it('dismissal hides the window, then leaves /capture without params', async () => {
    fakeService({});
    const router = await openCapture('?text=hello%20world');
    fireEvent.click(await screen.findByTestId('capture-close'));
    await waitFor(() => expect(router.state.location.search).toBe(''));
    expect(router.state.location.pathname).toBe('/capture');
    expect(host.windowOperations.map((op) => op.operation)).toEqual(['hide']);
  });

  it("reads the session and the learner's data again for each new text, each request once", async () => {
    const service = fakeService({
      'GET /v1/preferences': () => ({
        status: 200,
        body: { data: { nativeLanguage: 'de' } },
      }),
      'GET /v1/onboarding/options': () => ({
        status: 200,
        body: { data: { targetLanguages: [] } },
      }),
    });
    const router = await openCapture('?text=first%20text');
    await screen.findByTestId('token-picker');
    expect(useAuthStore.getState().isAuthenticated).toBe(false);

    // A sign-in made in the main window is found with the next text.
    storeSessionTokens();
    await act(() => router.navigate('/capture?text=second%20text'));
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    const PROFILES = 'GET /v1/preferences/profiles';
    const PREFERENCES = 'GET /v1/preferences';
    const count = (line: string) => service.requests.filter((request) => request.line === line).length;
    await waitFor(() => expect(count(PROFILES)).toBeGreaterThan(0));
    await new Promise((resolve) => setTimeout(resolve, 50));
    const profilesBefore = count(PROFILES);
    const preferencesBefore = count(PREFERENCES);

    await act(() => router.navigate('/capture?text=third%20text'));
    await waitFor(() => expect(count(PROFILES)).toBeGreaterThan(profilesBefore));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect([count(PROFILES), count(PREFERENCES)]).toEqual([profilesBefore + 1, preferencesBefore + 1]);
    expect(service.requests.filter((request) => request.signal.aborted)).toEqual([]);
  });

  it("analyses the picked words in the profile of the text's language, reuses a finished result, and saves it", async () => {
    storeSessionTokens();
    const service = fakeService({
      'GET /v1/preferences': () => ({
        status: 200,
        body: { data: { nativeLanguage: 'de', lookupSections: ['examples'] } },
      }),
      'GET /v1/preferences/profiles': () => ({
        status: 200,
        body: {
          data: [
            {
              id: 'p-de',
              targetLanguage: 'de',
              isDefault: true,
              archivedAt: null,
            },
            {
              id: 'p-en',
              targetLanguage: 'en',
              isDefault: false,
              archivedAt: null,
            },
          ],
        },
      }),
      'GET /v1/onboarding/options': () => ({
        status: 200,
        body: { data: { targetLanguages: [] } },
      }),
      'POST /v1/vocabularies': () => ({
        status: 201,
        body: { data: { id: 'w1' } },
      }),
    });
    const text = 'First one. The persistent effort, finally. Last one.';
    await openCapture(`?text=${encodeURIComponent(text)}&sourceUrl=file%3A%2F%2F%2Fetc%2Fpasswd`);
    const token = async (word: string) =>
      (await screen.findAllByRole('button', { pressed: false })).find(
        (button) => button.textContent === word,
      )!;

    fireEvent.click(await token('effort'));
    fireEvent.click(await token('finally'));
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    await waitFor(() =>
      expect((screen.getByTestId('capture-action') as HTMLButtonElement).disabled).toBe(false),
    );
    fireEvent.click(screen.getByTestId('capture-action'));
    expect(stream.starts).toEqual([{ word: 'effort finally', selectedText: text, profileId: 'p-en' }]);

    // The first partial result switches to the result view.
    act(() => {
      stream.state = { ...stream.state, partial: { lemma: 'effort' } };
      stream.rerender();
    });
    expect(screen.getByTestId('capture-panel').dataset.mode).toBe('result');
    act(() => {
      stream.state = { ...stream.state, partial: null, data: ANALYSIS };
      stream.rerender();
    });
    // The panel shows the first three examples, quoted.
    expect(screen.getAllByTestId('capture-example').map((node) => node.textContent)).toEqual([
      '"one"',
      '"two"',
      '"three"',
    ]);

    // Back to picking and the same words again: the finished result, no new request.
    fireEvent.click(screen.getByTestId('capture-action'));
    expect(screen.getByTestId('capture-panel').dataset.mode).toBe('capture');
    fireEvent.click(screen.getByTestId('capture-action'));
    expect(screen.getByTestId('capture-panel').dataset.mode).toBe('result');
    expect(stream.starts).toHaveLength(1);

    fireEvent.click(screen.getByTestId('capture-save'));
    await waitFor(() => expect(screen.getByTestId('capture-save').textContent).toContain('SAVED TO KORVEL'));
    // A source address of another scheme is not stored with the word.
    expect(saves(service)).toEqual([
      {
        language: 'en',
        profileId: 'p-en',
        lemma: 'effort',
        sourceText: text,
        definition: ANALYSIS.definition,
        examples: ANALYSIS.examples,
        captureSource: { captureSurface: 'desktop' },
      },
    ]);
  });
});

describe("the panel's look-up road", () => {
  const profile = (id: string, targetLanguage: string, isDefault: boolean) => ({
    id,
    targetLanguage,
    isDefault,
    archivedAt: null,
  });

  /** A signed-in learner whose profiles and preferences the test can change. */
  function learnerService(world: { profiles: ReturnType<typeof profile>[]; lookupSections?: string[] }) {
    return fakeService({
      'GET /v1/preferences': () => ({
        status: 200,
        body: {
          data: { nativeLanguage: 'de', lookupSections: world.lookupSections },
        },
      }),
      'GET /v1/preferences/profiles': () => ({
        status: 200,
        body: { data: world.profiles },
      }),
      'GET /v1/onboarding/options': () => ({
        status: 200,
        body: { data: { targetLanguages: [] } },
      }),
      'PATCH /v1/preferences': async (request) => {
        const { targetLanguage } = (await request.json()) as {
          targetLanguage: string;
        };
        world.profiles = [
          ...world.profiles.map((p) => ({ ...p, isDefault: false })),
          profile(`p-${targetLanguage}`, targetLanguage, true),
        ];
        return { status: 200, body: { data: {} } };
      },
    });
  }

  const pick = async (word: string) =>
    fireEvent.click(
      (await screen.findAllByRole('button', { pressed: false })).find(
        (button) => button.textContent === word,
      )!,
    );
  const actionReady = (label: RegExp) =>
    waitFor(() => {
      const action = screen.getByTestId('capture-action') as HTMLButtonElement;
      expect(action.textContent).toMatch(label);
      expect(action.disabled).toBe(false);
    });
  const showResult = (partial: unknown, data: unknown = null) =>
    act(() => {
      stream.state = { ...stream.state, partial, data };
      stream.rerender();
    });

  /** An English learner picks "work" in an English sentence and presses LOOK UP. */
  async function lookUpWork() {
    storeSessionTokens();
    learnerService({ profiles: [profile('p-en', 'en', true)] });
    await openCapture(`?text=${encodeURIComponent('The effort finally paid off after years of hard work.')}`);
    await pick('work');
    await actionReady(/LOOK UP/);
    fireEvent.click(screen.getByTestId('capture-action'));
  }

  it("analyses in the profile the text's language was just added as", async () => {
    storeSessionTokens();
    learnerService({ profiles: [profile('p-en', 'en', true)] });
    await openCapture(`?text=${encodeURIComponent('Привет, как дела?')}`);
    await pick('дела');
    await actionReady(/ADD RUSSIAN/);
    fireEvent.click(screen.getByTestId('capture-action'));
    await waitFor(() => expect(stream.starts).toHaveLength(1));
    expect(stream.starts[0]).toMatchObject({ word: 'дела', profileId: 'p-ru' });
  });

  it('goes back to the words with the error when a run fails after partial results', async () => {
    await lookUpWork();
    showResult({ lemma: 'work' });
    expect(screen.getByTestId('capture-panel').dataset.mode).toBe('result');

    act(() => {
      stream.state = {
        ...stream.state,
        isStreaming: false,
        error: new Error('stream broke'),
      };
      stream.rerender();
    });
    expect(screen.getByTestId('capture-panel').dataset.mode).toBe('capture');
    // An error of no known kind: the service's general text.
    expect(screen.getByText(i18n.t('unexpected', { ns: 'errors' }))).toBeTruthy();
    // The same words can be looked up again at once.
    fireEvent.click(screen.getByTestId('capture-action'));
    expect(stream.starts).toHaveLength(2);
  });

  it('keeps the open tab while words are picked again', async () => {
    await lookUpWork();
    showResult(null, { ...ANALYSIS, lemma: 'work' });
    fireEvent.click(screen.getByRole('tab', { name: 'EXAMPLES' }));

    fireEvent.click(screen.getByTestId('capture-action')); // back to the words
    fireEvent.click(screen.getByTestId('capture-action')); // the same words again
    expect(screen.getByRole('tab', { selected: true }).textContent).toBe('EXAMPLES');
  });
});

describe('the result view', () => {
  function renderResult(analysis: Partial<LexiconAnalysis>, props: { translationLanguage?: string } = {}) {
    const queryClient = newQueryClient();
    fakeService({
      'GET /v1/preferences': () => ({
        status: 200,
        body: { data: { nativeLanguage: 'fr' } },
      }),
    });
    const view = render(
      <I18nextProvider i18n={i18n}>
        <QueryClientProvider client={queryClient}>
          <CaptureResult analysis={analysis} {...props} />
        </QueryClientProvider>
      </I18nextProvider>,
    );
    const openTab = (name: string) => fireEvent.click(screen.getByRole('tab', { name }));
    const panelText = () => screen.getByRole('tabpanel').textContent;
    return { queryClient, openTab, panelText, ...view };
  }

  it.each([
    ['translation and its definition', { translation: 'effort', definition: 'travail' }, 'efforttravail'],
    [
      'a definition without a translation',
      { definition: 'travail' },
      'No translation available for this word yet.travail',
    ],
    ['nothing for the language', undefined, 'No translation available for this word yet.'],
  ])('the translation tab: %s', async (_case, entry, expected) => {
    const { openTab, panelText } = renderResult(
      { lemma: 'effort', translations: entry ? { fr: entry } : {} },
      { translationLanguage: 'fr' },
    );
    openTab('TRANSLATION');
    expect(panelText()).toBe(expected);
  });

  it("translates into the learner's native language unless told otherwise", async () => {
    const { openTab, panelText } = renderResult({
      lemma: 'effort',
      translations: { fr: { translation: 'effort (fr)' } },
    });
    openTab('TRANSLATION');
    await waitFor(() => expect(panelText()).toBe('effort (fr)'));
  });

  it('opens the first section again when the open one leaves the preference, and stays there', async () => {
    const { queryClient, openTab } = renderResult(ANALYSIS);
    // The learner's preferences are in before the test changes them.
    await waitFor(() => expect(queryClient.getQueryState(['preferences'])?.status).toBe('success'));
    // The cache tells its observers on a later turn.
    const sections = (lookupSections: string[]) =>
      act(async () => {
        queryClient.setQueryData(['preferences'], {
          nativeLanguage: 'fr',
          lookupSections,
        });
        await new Promise((resolve) => setTimeout(resolve, 0));
      });
    const open = () => screen.getByRole('tab', { selected: true }).textContent;

    await sections(['definition', 'examples']);
    openTab('EXAMPLES');
    expect(open()).toBe('EXAMPLES');
    await sections(['definition']);
    expect(open()).toBe('DEFINITION');
    await sections(['definition', 'examples']);
    expect(open()).toBe('DEFINITION');
  });
});

/** A speech engine that records what it is asked to say. */
function installFakeSpeech() {
  const spoken: { text: string; lang: string }[] = [];
  class FakeUtterance {
    lang = '';
    rate = 1;
    voice: unknown = null;
    onend: (() => void) | null = null;
    onerror: ((event: { error: string }) => void) | null = null;
    constructor(public text: string) {}
  }
  vi.stubGlobal('SpeechSynthesisUtterance', FakeUtterance);
  vi.stubGlobal('speechSynthesis', {
    getVoices: () => [],
    speak: (utterance: FakeUtterance) => spoken.push({ text: utterance.text, lang: utterance.lang }),
    cancel: () => {},
    addEventListener: () => {},
    removeEventListener: () => {},
  });
  return spoken;
}

const GERMAN_TEXT = 'Die Katze schläft heute auf dem warmen Sofa im Wohnzimmer.';

function learnerService(targetLanguage: string) {
  return fakeService({
    'GET /v1/preferences': () => ({
      status: 200,
      body: { data: { nativeLanguage: 'en', targetLanguage } },
    }),
    'GET /v1/preferences/profiles': () => ({
      status: 200,
      body: {
        data: [
          {
            id: 'p-fr',
            targetLanguage: 'fr',
            isDefault: true,
            archivedAt: null,
          },
        ],
      },
    }),
    'GET /v1/onboarding/options': () => ({
      status: 200,
      body: { data: { targetLanguages: [] } },
    }),
  });
}

const wordButton = async (word: string) =>
  (await screen.findAllByRole('button')).find((button) => button.textContent === word)!;

describe('speaking from the capture view', () => {
  it("the panel speaks the picked word in the text's language, and nothing without a word", async () => {
    const spoken = installFakeSpeech();
    storeSessionTokens();
    learnerService('fr');
    await openCapture(`?text=${encodeURIComponent(GERMAN_TEXT)}`);
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    const speakButton = (await screen.findByTestId('capture-speak')) as HTMLButtonElement;
    expect(speakButton.disabled).toBe(true);

    fireEvent.click(await wordButton('Katze'));
    fireEvent.click(await wordButton('schläft'));
    expect(speakButton.disabled).toBe(false);
    fireEvent.click(speakButton);
    await waitFor(() => expect(spoken).toEqual([{ text: 'Katze schläft', lang: 'de-DE' }]));
  });

  it('the signed-out panel offers sign-in instead of speaking', async () => {
    localStorage.clear();
    installFakeSpeech();
    fakeService({});
    await openCapture(`?text=${encodeURIComponent(GERMAN_TEXT)}`);
    expect(await screen.findByText('SIGN IN')).toBeTruthy();
    expect(screen.queryByTestId('capture-speak')).toBeNull();
    expect(screen.queryByTestId('capture-action')).toBeNull();
  });

  it("the page speaks the whole text in the learner's language and the picked word in the text's", async () => {
    host.remove();
    host = installFakeHostBridge({ label: 'main' });
    const spoken = installFakeSpeech();
    storeSessionTokens();
    learnerService('fr');
    const text = 'The persistent effort finally paid off after years of work.';
    await openCapture(`?text=${encodeURIComponent(text)}`);
    await screen.findByTestId('capture-analyzer');
    await waitFor(() => expect(screen.getAllByTestId('capture-speak')).toHaveLength(2));
    const [headerSpeak, wordSpeak] = screen.getAllByTestId('capture-speak') as [
      HTMLButtonElement,
      HTMLButtonElement,
    ];

    // "persistent" starts selected on the page.
    fireEvent.click(wordSpeak);
    await waitFor(() => expect(spoken).toHaveLength(1));
    fireEvent.click(headerSpeak);
    await waitFor(() => expect(spoken).toHaveLength(2));
    expect(spoken).toEqual([
      { text: 'persistent', lang: 'en-US' },
      { text, lang: 'fr-FR' },
    ]);

    fireEvent.click(await wordButton('persistent'));
    expect(wordSpeak.disabled).toBe(true);
  });

  it('no speaker anywhere where the engine cannot speak', async () => {
    vi.stubGlobal('speechSynthesis', undefined);
    storeSessionTokens();
    learnerService('fr');
    await openCapture(`?text=${encodeURIComponent(GERMAN_TEXT)}`);
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    await screen.findByTestId('capture-action');
    expect(screen.queryByTestId('capture-speak')).toBeNull();

    host.remove();
    host = installFakeHostBridge({ label: 'main' });
    cleanup();
    await openCapture(`?text=${encodeURIComponent(GERMAN_TEXT)}`);
    await screen.findByTestId('capture-analyzer');
    expect(screen.queryByTestId('capture-speak')).toBeNull();
  });
});

function openSheet(onClose?: () => void) {
  render(
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={newQueryClient()}>
        <CaptureAnalyzer sourceText={GERMAN_TEXT} initialWord="Katze" showHeader onClose={onClose} />
      </QueryClientProvider>
    </I18nextProvider>,
  );
}

describe('the analyzer as a sheet with its own header', () => {
  it('analyses with the current profile, shows only the result, goes back, speaks and closes', async () => {
    const spoken = installFakeSpeech();
    storeSessionTokens();
    learnerService('fr');
    const onClose = vi.fn();
    openSheet(onClose);
    const sheet = screen.getByTestId('capture-analyzer');
    // The text's language has no profile yet: the notice offers to add it, but the header's
    // button analyses right away in the current profile.
    await screen.findByTestId('capture-state-notice');
    await waitFor(() =>
      expect((screen.getByTestId('capture-action') as HTMLButtonElement).disabled).toBe(false),
    );
    expect(screen.getByTestId('capture-action').textContent).toBe('LOOK UP \u2192');
    fireEvent.click(screen.getByTestId('capture-action'));
    expect(stream.starts).toEqual([{ word: 'Katze', selectedText: GERMAN_TEXT, profileId: 'p-fr' }]);

    act(() => {
      stream.state = { ...stream.state, data: { ...ANALYSIS, lemma: 'Katze' } };
      stream.rerender();
    });
    expect(sheet.dataset.mode).toBe('result');
    expect(screen.queryByTestId('capture-action')).toBeNull();
    expect(screen.queryByTestId('capture-state-notice')).toBeNull();
    expect(screen.queryByRole('button', { name: 'schläft' })).toBeNull();
    expect(screen.getByTestId('capture-save')).toBeTruthy();

    fireEvent.click(screen.getByTestId('capture-speak'));
    await waitFor(() => expect(spoken).toEqual([{ text: 'Katze', lang: 'de-DE' }]));

    fireEvent.click(screen.getByTestId('capture-back'));
    expect(sheet.dataset.mode).toBe('capture');
    expect(screen.getByRole('button', { name: 'schläft' })).toBeTruthy();
    expect(screen.queryByTestId('capture-save')).toBeNull();

    fireEvent.click(screen.getByTestId('capture-close'));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('has no close button without onClose and says TRY AGAIN after a failed analysis', async () => {
    storeSessionTokens();
    learnerService('fr');
    stream.state = { ...stream.state, error: new Error('offline') };
    openSheet();
    expect((await screen.findByTestId('capture-action')).textContent).toBe('TRY AGAIN \u2192');
    expect(screen.queryByTestId('capture-close')).toBeNull();
  });
});
