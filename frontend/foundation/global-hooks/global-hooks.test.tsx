import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, render, waitFor } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { preferLanguages } from '../i18n/test-support';
import { describeSessionDevice } from './session-device';

type Answer = { status: number; body?: unknown };
type Route = (body: unknown) => Answer | Promise<Answer>;
type Record_ = Record<string, unknown>;

const LINUX_WEB_VIEW =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15';
const DEVICE_TIME_ZONE = Intl.DateTimeFormat().resolvedOptions().timeZone;

/** An answer the test releases by hand. */
function heldAnswer(answer: Answer) {
  let release = () => {};
  const held = new Promise<Answer>((resolve) => (release = () => resolve(answer)));
  return { held, release: () => release() };
}

interface WindowOptions {
  path?: string;
  learner?: string | null;
  /** The service's preferences of each learner (the default learner is "ada"). */
  preferences?: Record<string, Record_>;
  routes?: Record<string, Route>;
  label?: 'main' | 'capture';
  /** Draws a screen beside the hooks that reads the preferences. */
  withScreen?: boolean;
}

let host: FakeHostBridge | undefined;

// One window of the interface: its modules are loaded afresh, as in a new page, so every
// per-window flag starts over and the service client takes this test's fetch.
async function openWindow(options: WindowOptions = {}) {
  vi.resetModules();
  const requests: { line: string; body: unknown }[] = [];
  const stored: Record<string, Record_> = { ada: {}, ...options.preferences };
  let learner = options.learner === undefined ? 'ada' : options.learner;
  const routes: Record<string, Route> = {
    'GET /v1/preferences': () => ({ status: 200, body: { data: stored[learner ?? ''] ?? {} } }),
    'PATCH /v1/preferences': (body) => {
      const key = learner ?? '';
      stored[key] = { ...stored[key], ...(body as Record_) };
      return { status: 200, body: { data: stored[key] } };
    },
    'GET /v1/preferences/profiles': () => ({ status: 200, body: { data: [] } }),
    'PUT /v1/sessions/current': () => ({ status: 200, body: { data: {} } }),
    'POST /v1/notifications/lock-screen-practice': () => ({ status: 204 }),
    ...options.routes,
  };
  vi.stubGlobal('fetch', async (request: Request) => {
    const line = `${request.method} ${new URL(request.url).pathname}`;
    const text = await request.clone().text();
    const body = text ? JSON.parse(text) : undefined;
    requests.push({ line, body });
    const answer = await (routes[line]?.(body) ?? {
      status: 404,
      body: { errorCode: 'common.not_found', code: 404 },
    });
    return new Response(answer.body === undefined ? null : JSON.stringify(answer.body), {
      status: answer.status,
      headers: { 'Content-Type': 'application/json' },
    });
  });
  if (options.label)
    host = installFakeHostBridge({
      label: options.label,
      commands: { set_app_icon: () => null, set_tray_menu: () => null },
    });

  const { GlobalHooks } = await import('./global-hooks');
  const { useAuthStore } = await import('../auth/auth-store');
  const { usePreferences } = await import('../resources/account/preferences');
  const { useLocaleStore } = await import('../i18n/locale-store');
  const { useThemeStore } = await import('../theme/theme-store');
  const { usePracticeStore } = await import('../stores/practice-store');
  const { useVocabularySelectionStore } = await import('../stores/vocabulary-selection-store');
  const runtime = await import('../i18n/runtime');
  await runtime.init();
  await useThemeStore.getState().hydrate();

  const signInAs = (id: string | null) => {
    learner = id;
    useAuthStore.setState({
      isLoading: false,
      isAuthenticated: id !== null,
      user: id ? { id, roles: [] } : null,
    });
  };
  signInAs(learner);

  // A screen beside the hooks: what it was shown, render by render.
  const shown: [string | undefined, unknown][] = [];
  function Screen() {
    const user = useAuthStore((state) => state.user);
    const { data } = usePreferences();
    shown.push([user?.id, data?.nativeLanguage]);
    return null;
  }

  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter(
    [
      {
        path: '*',
        element: (
          <>
            {options.withScreen && <Screen />}
            <GlobalHooks />
          </>
        ),
      },
    ],
    { initialEntries: [options.path ?? '/'] },
  );
  render(
    <QueryClientProvider client={queryClient}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  const linesOf = (line: string) => requests.filter((request) => request.line === line);
  const preferencesLoaded = () =>
    waitFor(() => expect(queryClient.getQueryData(['preferences'])).toBeDefined());
  return {
    requests,
    linesOf,
    stored,
    shown,
    queryClient,
    router,
    signInAs,
    preferencesLoaded,
    runtime,
    stores: { useLocaleStore, useThemeStore, usePracticeStore, useVocabularySelectionStore },
  };
}

function pageBecomes(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

const settle = () => act(() => new Promise((done) => setTimeout(done, 30)));

beforeEach(() => {
  vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(LINUX_WEB_VIEW);
});
afterEach(() => {
  cleanup();
  host?.remove();
  host = undefined;
  pageBecomes('visible');
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
});

// The first window of the file loads the interface's modules, slow on a busy machine.
describe('learner change', () => {
  it('drops the cache, the practice run and the selection before a screen draws the new learner', async () => {
    const window = await openWindow({
      withScreen: true,
      preferences: { ada: { nativeLanguage: 'de' }, grace: { nativeLanguage: 'fr' } },
    });
    await waitFor(() => expect(window.shown).toContainEqual(['ada', 'de']));
    window.queryClient.setQueryData(['words', 'profile-1'], ['Hund']);
    const { usePracticeStore, useVocabularySelectionStore } = window.stores;
    usePracticeStore.getState().startRun('session-1');
    usePracticeStore.getState().setLastCompletion({ score: 3, completionTime: 1000 });
    usePracticeStore
      .getState()
      .setLastRunMistakes([{ questionIndex: 0, question: 'q', selectedText: 'a', correctText: 'b' }]);
    useVocabularySelectionStore.getState().enterSelectionMode('word-1');

    act(() => window.signInAs('grace'));

    expect(window.queryClient.getQueryData(['words', 'profile-1'])).toBeUndefined();
    expect(usePracticeStore.getState()).toMatchObject({
      activeSessionId: null,
      lastCompletion: null,
      lastRunMistakes: [],
    });
    expect(useVocabularySelectionStore.getState().isSelectionModeActive).toBe(false);
    await waitFor(() => expect(window.shown).toContainEqual(['grace', 'fr']));
    expect(window.shown).not.toContainEqual(['grace', 'de']);

    // Signing out drops the learner's data as well.
    act(() => window.signInAs(null));
    expect(window.queryClient.getQueryData(['preferences'])).toBeUndefined();
  });

  it('keeps the cache while the same learner stays signed in', async () => {
    const window = await openWindow({ preferences: { ada: { nativeLanguage: 'de' } } });
    await window.preferencesLoaded();
    window.queryClient.setQueryData(['words', 'profile-1'], ['Hund']);
    act(() => window.signInAs('ada'));
    expect(window.queryClient.getQueryData(['words', 'profile-1'])).toEqual(['Hund']);
  });
});

describe('interface language', () => {
  it.each([
    { appLanguage: 'system', pin: 'system', language: 'de' },
    { appLanguage: 'native', pin: 'it', language: 'it' },
    { appLanguage: 'ko', pin: 'en', language: 'en' },
  ])('appLanguage $appLanguage pins $pin and shows $language', async ({ appLanguage, pin, language }) => {
    preferLanguages(['de-DE']);
    localStorage.setItem('@korvel/app-language', 'fr');
    const window = await openWindow({
      preferences: { ada: { appLanguage, nativeLanguage: 'it', targetLanguage: 'es' } },
    });
    expect(window.runtime.i18n.language).toBe('fr');
    await waitFor(() => expect(window.stores.useLocaleStore.getState().resolved).toBe(language));
    expect(window.stores.useLocaleStore.getState().pinned).toBe(pin);
    expect(localStorage.getItem('@korvel/app-language')).toBe(pin);
    expect(window.runtime.i18n.language).toBe(language);
  });

  it('leaves the language alone while the preferences give no appLanguage', async () => {
    localStorage.setItem('@korvel/app-language', 'fr');
    const window = await openWindow({ preferences: { ada: { nativeLanguage: 'it' } } });
    await window.preferencesLoaded();
    await settle();
    expect(window.stores.useLocaleStore.getState()).toMatchObject({ pinned: 'fr', resolved: 'fr' });
  });
});

describe('device locale and time zone', () => {
  it('writes nothing when the preferences already hold the device values', async () => {
    preferLanguages(['pt-BR']);
    const window = await openWindow({
      preferences: { ada: { deviceLocale: 'pt', timezone: DEVICE_TIME_ZONE } },
    });
    await window.preferencesLoaded();
    await settle();
    expect(window.linesOf('PATCH /v1/preferences')).toEqual([]);
  });

  it('writes each differing value once, and not again while that write is open', async () => {
    preferLanguages(['pt-BR']);
    const held = [heldAnswer({ status: 200 }), heldAnswer({ status: 200 })];
    const queue = [...held];
    const window = await openWindow({
      preferences: { ada: { deviceLocale: 'en', timezone: 'Mars/Olympus' } },
      routes: {
        'PATCH /v1/preferences': async (body) => {
          await queue.shift()?.held;
          Object.assign(window.stored.ada!, body);
          return { status: 200, body: { data: window.stored.ada } };
        },
      },
    });
    const patches = () => window.linesOf('PATCH /v1/preferences').map((request) => request.body);
    await waitFor(() => expect(patches()).toHaveLength(2));
    expect(patches()).toEqual(
      expect.arrayContaining([{ deviceLocale: 'pt' }, { timezone: DEVICE_TIME_ZONE }]),
    );

    // The record changes again while both writes are open: both hooks look again, neither sends.
    act(() =>
      window.queryClient.setQueryData(['preferences'], { deviceLocale: 'es', timezone: 'Moon/Tranquility' }),
    );
    await settle();
    expect(patches()).toHaveLength(2);

    held.forEach((answer) => answer.release());
    await waitFor(() =>
      expect(window.queryClient.getQueryData(['preferences'])).toEqual({
        deviceLocale: 'pt',
        timezone: DEVICE_TIME_ZONE,
      }),
    );
    await settle();
    expect(patches()).toHaveLength(2);
  });
});

describe('lock-screen question', () => {
  it.each([
    { case: 'hidden during a practice session', path: '/practice/session-1', enabled: undefined, sent: 1 },
    { case: 'hidden with the switch on', path: '/practice/session-1', enabled: true, sent: 1 },
    { case: 'hidden on the home screen', path: '/', enabled: undefined, sent: 0 },
    { case: 'hidden on the practice board', path: '/practices', enabled: undefined, sent: 0 },
    { case: 'hidden with the switch off', path: '/practice/session-1', enabled: false, sent: 0 },
  ])('$case: $sent request(s)', async ({ path, enabled, sent }) => {
    const window = await openWindow({ path, preferences: { ada: { lockScreenPracticeEnabled: enabled } } });
    await window.preferencesLoaded();
    await settle();
    act(() => pageBecomes('hidden'));
    await settle();
    const asked = window.linesOf('POST /v1/notifications/lock-screen-practice');
    expect(asked).toHaveLength(sent);
    if (sent) expect(asked[0]!.body).toEqual({});
  });

  it('asks once while a request is open, and logs a failure', async () => {
    const answer = heldAnswer({ status: 500, body: { errorCode: 'common.internal', code: 500 } });
    const window = await openWindow({
      path: '/practice/session-1',
      routes: { 'POST /v1/notifications/lock-screen-practice': () => answer.held },
    });
    const log = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await window.preferencesLoaded();
    act(() => pageBecomes('hidden'));
    act(() => pageBecomes('visible'));
    act(() => pageBecomes('hidden'));
    await settle();
    expect(window.linesOf('POST /v1/notifications/lock-screen-practice')).toHaveLength(1);
    answer.release();
    await waitFor(() =>
      expect(log).toHaveBeenCalledWith(
        '[korvel] could not ask for a lock-screen question',
        expect.anything(),
      ),
    );
  });

  it('does not ask while signed out', async () => {
    const window = await openWindow({ path: '/practice/session-1', learner: null });
    await settle();
    act(() => pageBecomes('hidden'));
    await settle();
    expect(window.requests).toEqual([]);
  });
});

describe('session registration', () => {
  it('describes the device once per window, even across sign-out and another sign-in', async () => {
    const window = await openWindow();
    await waitFor(() => expect(window.linesOf('PUT /v1/sessions/current')).toHaveLength(1));
    expect(window.linesOf('PUT /v1/sessions/current')[0]!.body).toEqual({
      deviceType: 'desktop',
      osName: 'Linux',
      appVersion: '1.0.3',
    });
    act(() => window.signInAs(null));
    act(() => window.signInAs('grace'));
    await window.preferencesLoaded();
    await settle();
    expect(window.linesOf('PUT /v1/sessions/current')).toHaveLength(1);
  });

  it('tries a failed registration again at the next sign-in, and only then', async () => {
    let failures = 1;
    const window = await openWindow({
      routes: {
        'PUT /v1/sessions/current': () =>
          failures-- > 0
            ? { status: 503, body: { errorCode: 'common.unavailable', code: 503 } }
            : { status: 200 },
      },
    });
    await waitFor(() => expect(window.linesOf('PUT /v1/sessions/current')).toHaveLength(1));
    await window.preferencesLoaded();
    await settle();
    expect(window.linesOf('PUT /v1/sessions/current')).toHaveLength(1);
    act(() => window.signInAs(null));
    act(() => window.signInAs('ada'));
    await waitFor(() => expect(window.linesOf('PUT /v1/sessions/current')).toHaveLength(2));
    act(() => window.signInAs(null));
    act(() => window.signInAs('ada'));
    await settle();
    expect(window.linesOf('PUT /v1/sessions/current')).toHaveLength(2);
  });

  it.each([
    { agent: LINUX_WEB_VIEW, device: { deviceType: 'desktop', osName: 'Linux' } },
    {
      agent:
        'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36',
      device: { deviceType: 'desktop', osName: 'Windows', osVersion: '10.0' },
    },
    {
      agent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)',
      device: { deviceType: 'desktop', osName: 'macOS', osVersion: '10.15.7' },
    },
    {
      agent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148',
      device: { deviceType: 'mobile', osName: 'iOS', osVersion: '17.2' },
    },
    {
      agent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120.0 Mobile Safari/537.36',
      device: { deviceType: 'mobile', osName: 'Android', osVersion: '14' },
    },
    {
      agent: 'Mozilla/5.0 (Linux; Android 13; SM-X700) AppleWebKit/537.36 Chrome/120.0 Safari/537.36',
      device: { deviceType: 'tablet', osName: 'Android', osVersion: '13' },
    },
    { agent: 'curl/8.5.0', device: { deviceType: 'unknown' } },
  ])('the user agent $agent describes $device', ({ agent, device }) => {
    expect(describeSessionDevice(agent)).toEqual({ ...device, appVersion: '1.0.3' });
  });
});

describe('appearance and desktop', () => {
  it('sets the icon at start and after every brand-mark change, and adopts the appearance of the preferences', async () => {
    localStorage.setItem('korvel.theme.brandMark', 'split-sage-amber');
    const answer = heldAnswer({
      status: 200,
      body: {
        data: { themeMode: 'light', colorPalette: 'sage', brandMark: 'ink', onboardingCompletedAt: null },
      },
    });
    const window = await openWindow({ label: 'main', routes: { 'GET /v1/preferences': () => answer.held } });
    const icons = () =>
      host!.calls.filter((call) => call.command === 'set_app_icon').map((call) => call.args);
    await waitFor(() => expect(icons()).toEqual([{ mark: 'split-sage-amber' }]));

    answer.release();
    await waitFor(() => expect(icons()).toEqual([{ mark: 'split-sage-amber' }, { mark: 'ink' }]));
    expect(window.stores.useThemeStore.getState()).toMatchObject({
      mode: 'light',
      palette: 'sage',
      brandMark: 'ink',
    });

    await act(() => window.stores.useThemeStore.getState().setTheme({ brandMark: 'split-sage-amber' }));
    await waitFor(() => expect(icons()).toHaveLength(3));
    expect(icons()[2]).toEqual({ mark: 'split-sage-amber' });
  });

  it.each([
    { case: 'signed out', learner: null, preferences: {}, showQuitOnboarding: false },
    {
      case: 'onboarding unfinished',
      learner: 'ada',
      preferences: { onboardingCompletedAt: null },
      showQuitOnboarding: true,
    },
    {
      case: 'onboarding finished',
      learner: 'ada',
      preferences: { onboardingCompletedAt: '2026-01-01T00:00:00Z' },
      showQuitOnboarding: false,
    },
  ])(
    '$case: the tray offers quitting onboarding: $showQuitOnboarding',
    async ({ learner, preferences, showQuitOnboarding }) => {
      const window = await openWindow({ label: 'main', learner, preferences: { ada: preferences } });
      if (learner) await window.preferencesLoaded();
      await settle();
      const menus = host!.calls.filter((call) => call.command === 'set_tray_menu');
      expect(menus.at(-1)?.args).toMatchObject({ labels: { showQuitOnboarding } });
      // Signed out, the service is not asked for anything.
      if (!learner) expect(window.requests).toEqual([]);
    },
  );
});
