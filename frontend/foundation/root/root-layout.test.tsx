import { cleanup, render, screen, waitFor } from '@testing-library/react';
import type { NonIndexRouteObject } from 'react-router';
import { afterEach, beforeAll, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';

// A window of the interface at an address, with the service answering GET /v1/preferences.
// Modules are loaded afresh per test, as in a new window, so the service client takes the
// test's fetch.
async function openWindow(address: string, preferences: { status: number; body?: unknown }) {
  vi.resetModules();
  const serviceCalls: string[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (input: Request) => {
      serviceCalls.push(new URL(input.url).pathname);
      return new Response(JSON.stringify(preferences.body ?? {}), {
        status: preferences.status,
        headers: { 'Content-Type': 'application/json' },
      });
    }),
  );
  const { createMemoryRouter, RouterProvider } = await import('react-router');
  const { routes } = await import('../navigation/route-table');
  const { useAuthStore } = await import('../auth/auth-store');
  const { useThemeStore } = await import('../theme/theme-store');
  const { useDesktopChromeStore } = await import('../desktop-chrome/desktop-chrome-store');
  const { useVoiceStore } = await import('../design-system/voice-store');
  const runtime = await import('../i18n/runtime');
  const router = createMemoryRouter(routes, { initialEntries: [address] });
  return {
    router,
    serviceCalls,
    stores: { useAuthStore, useThemeStore, useVoiceStore, useDesktopChromeStore },
    runtime,
    show: () => render(<RouterProvider router={router} />),
  };
}

/** Waits long enough for a window's first screen on a busy machine. */
const SLOW = { timeout: 30_000 };

const signedIn = {
  isLoading: false,
  isAuthenticated: true,
  user: { id: 'learner-1', name: 'ada', roles: [] },
  accessToken: 'token',
  refreshToken: 'refresh',
  hydrate: async () => {},
};
const onboarded = { status: 200, body: { data: { onboardingCompletedAt: '2026-01-01T00:00:00Z' } } };

// The first window compiles every module of the interface; later ones reuse that work.
beforeAll(async () => {
  const { routes } = await import('../navigation/route-table');
  const load = async (list: typeof routes): Promise<void> => {
    for (const route of list) {
      await (route.lazy as (() => Promise<unknown>) | undefined)?.();
      await load(route.children ?? []);
    }
  };
  await load(routes);
}, 60_000);

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('start of the root layout', () => {
  it('starts the language, then hydrates session, theme, voices and desktop chrome, in this order', async () => {
    const window = await openWindow('/login', onboarded);
    const steps: string[] = [];
    const { useAuthStore, useThemeStore, useVoiceStore, useDesktopChromeStore } = window.stores;
    // The language start reads the pinned language first.
    const getItem = localStorage.getItem.bind(localStorage);
    const read = vi.spyOn(localStorage, 'getItem').mockImplementation((key) => {
      if (key === '@korvel/app-language') steps.push('language');
      return getItem(key);
    });
    onTestFinished(() => read.mockRestore());
    // Each store's hydration notes its step before it runs.
    type HydratingStore = {
      getState: () => { hydrate: () => Promise<void> };
      setState: (partial: { hydrate: () => Promise<void> }) => void;
    };
    const stores: [string, HydratingStore][] = [
      ['session', useAuthStore as unknown as HydratingStore],
      ['theme', useThemeStore as unknown as HydratingStore],
      ['voice', useVoiceStore as unknown as HydratingStore],
      ['desktop chrome', useDesktopChromeStore as unknown as HydratingStore],
    ];
    for (const [name, store] of stores) {
      const hydrate = store.getState().hydrate;
      store.setState({ hydrate: () => (steps.push(name), hydrate()) });
    }

    window.show();

    expect(await screen.findByRole('heading', { name: 'Sign in' }, SLOW)).toBeTruthy();
    expect(steps).toEqual(['language', 'session', 'theme', 'voice', 'desktop chrome']);
  });

  it('keeps a chosen voice across a reload', async () => {
    const first = await openWindow('/login', onboarded);
    await first.stores.useVoiceStore.getState().setVoice('en', 'voice-b');
    // A new page load: fresh modules, the same local storage.
    const reloaded = await openWindow('/login', onboarded);
    reloaded.show();
    await waitFor(() =>
      expect(reloaded.stores.useVoiceStore.getState().voiceIdByLanguage).toEqual({ en: 'voice-b' }),
    );
  });

  it('draws nothing until language, theme and desktop chrome have settled, without waiting for the session', async () => {
    const window = await openWindow('/login', onboarded);
    const { useAuthStore, useThemeStore, useDesktopChromeStore } = window.stores;
    // Hydrations that finish when the test says so.
    const held = (store: { setState: (state: { isHydrated: boolean }) => void }) => {
      let finish: (() => void) | undefined;
      const hydrate = () =>
        new Promise<void>((done) => (finish = () => (store.setState({ isHydrated: true }), done())));
      return { hydrate, finish: () => finish?.(), started: () => finish !== undefined };
    };
    const theme = held(useThemeStore);
    const chrome = held(useDesktopChromeStore);
    useThemeStore.setState({ hydrate: theme.hydrate });
    useDesktopChromeStore.setState({ hydrate: chrome.hydrate });
    // The session never finishes loading.
    useAuthStore.setState({ hydrate: () => new Promise<void>(() => {}) });

    const { container } = window.show();
    await waitFor(() => expect(theme.started() && chrome.started()).toBe(true));
    await window.runtime.init();
    await new Promise((settled) => setTimeout(settled, 20));
    expect(container.innerHTML).toBe('');
    theme.finish();
    await new Promise((settled) => setTimeout(settled, 20));
    expect(container.innerHTML).toBe('');
    chrome.finish();
    // The root draws its page; the sign-in screens themselves wait for the session.
    await waitFor(() => expect(container.querySelector('[data-page-container]')).not.toBeNull(), SLOW);
    expect(screen.queryByRole('heading', { name: 'Sign in' })).toBeNull();
  });

  it('starts and draws while the screens of the start address still load, and stays mounted after', async () => {
    const window = await openWindow('/login', onboarded);
    const { createMemoryRouter, RouterProvider } = await import('react-router');
    const { routes } = await import('../navigation/route-table');
    // The start address's screen loads when the test says so.
    let release: (() => void) | undefined;
    const screenLoaded = new Promise<void>((done) => (release = done));
    const slowRoutes = [
      {
        // The root layout: a route with children, never an index route.
        ...(routes[0] as NonIndexRouteObject),
        children: [
          {
            path: 'login',
            lazy: async () => {
              await screenLoaded;
              return { Component: () => <h1>Loaded screen</h1> };
            },
          },
        ],
      },
    ];
    const themeHydrations = vi.spyOn(window.stores.useThemeStore.getState(), 'hydrate');
    window.stores.useThemeStore.setState({ hydrate: themeHydrations as () => Promise<void> });
    const router = createMemoryRouter(slowRoutes, { initialEntries: ['/login'] });
    const { container } = render(<RouterProvider router={router} />);

    await waitFor(() => expect(container.querySelector('[data-page-container]')).not.toBeNull(), SLOW);
    expect(container.querySelector('[data-launch-splash]')).not.toBeNull();
    release!();
    expect(await screen.findByRole('heading', { name: 'Loaded screen' }, SLOW)).toBeTruthy();
    expect(themeHydrations).toHaveBeenCalledTimes(1);
  });

  it('under the launch splash, mounts the screens only once the frames that draw the splash have run', async () => {
    const window = await openWindow('/login', onboarded);
    // Frames are held until the splash is in the page.
    const frames: FrameRequestCallback[] = [];
    const realFrame = globalThis.requestAnimationFrame.bind(globalThis);
    let held = true;
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) =>
      held ? frames.push(callback) : realFrame(callback),
    );
    const seen = { splashAlone: false, screensWhileHeld: false };
    const observer = new MutationObserver(() => {
      const page = document.querySelector('[data-page-container]');
      if (held && page) seen.screensWhileHeld = true;
      if (!held || !document.querySelector('[data-launch-splash]')) return;
      seen.splashAlone = !page;
      held = false;
      for (const callback of frames.splice(0)) callback(performance.now());
    });
    observer.observe(document.body, { childList: true, subtree: true });
    onTestFinished(() => observer.disconnect());

    window.show();
    expect(await screen.findByRole('heading', { name: 'Sign in' }, SLOW)).toBeTruthy();
    expect(seen).toEqual({ splashAlone: true, screensWhileHeld: false });
  });

  it('renders untranslated keys when the language runtime fails to start', async () => {
    const window = await openWindow('/login', onboarded);
    vi.spyOn(window.runtime.i18n, 'init').mockRejectedValueOnce(new Error('no texts'));
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    window.show();
    expect(await screen.findByRole('heading', { name: 'login.title' }, SLOW)).toBeTruthy();
    expect(log).toHaveBeenCalledWith(
      '[i18n] init failed - rendering with untranslated keys',
      expect.any(Error),
    );
  });
});

describe('signed-in area', () => {
  it('sends a signed-out learner to sign-in', async () => {
    const window = await openWindow('/statistics', onboarded);
    window.show();
    expect(await screen.findByRole('heading', { name: 'Sign in' }, SLOW)).toBeTruthy();
    expect(window.router.state.location.pathname).toBe('/login');
  });

  it('shows nothing while the session loads', async () => {
    const window = await openWindow('/statistics', onboarded);
    window.stores.useAuthStore.setState({ hydrate: () => new Promise<void>(() => {}) });
    const { container } = window.show();
    await waitFor(() => expect(container.querySelector('[data-page-container]')).not.toBeNull());
    await new Promise((settled) => setTimeout(settled, 20));
    expect(container.querySelector('main')).toBeNull();
    expect(window.router.state.location.pathname).toBe('/statistics');
  });

  it.each([
    {
      case: 'unfinished onboarding',
      preferences: { status: 200, body: { data: { onboardingCompletedAt: null } } },
      // This service answers every request with the preferences, the onboarding questions too.
      text: "Couldn't load the questions - tap to retry",
      path: '/onboarding',
    },
    { case: 'finished onboarding', preferences: onboarded, testId: 'statistics', path: '/statistics' },
    // Without preferences the learner is not sent back to onboarding; the statistics route is
    // the one matched (its screen waits for data this service never gives).
    {
      case: 'preferences that fail to load',
      preferences: { status: 500, body: { error: { code: 'x' } } },
      path: '/statistics',
    },
  ])('a signed-in learner with $case lands on $path', async ({ preferences, testId, text, path }) => {
    const window = await openWindow('/statistics', preferences);
    window.stores.useAuthStore.setState(signedIn);
    window.show();
    if (text) expect(await screen.findByText(text, {}, SLOW)).toBeTruthy();
    else if (testId) expect(await screen.findByTestId(testId, {}, SLOW)).toBeTruthy();
    else
      await waitFor(() => {
        expect(window.serviceCalls).toContain('/v1/preferences');
        expect(window.router.state.matches.at(-1)?.route.path ?? '').toContain('statistics');
      }, SLOW);
    expect(window.router.state.location.pathname).toBe(path);
    expect(window.serviceCalls).toContain('/v1/preferences');
  });
});

describe('window kinds', () => {
  it.each([
    {
      kind: 'a plain browser',
      label: null,
      radius: '0px',
      ground: '#1A1A1A',
      pageTransparent: false,
      splash: true,
    },
    {
      kind: 'the desktop main window',
      label: 'main',
      radius: '12px',
      ground: '#1A1A1A',
      pageTransparent: true,
      splash: true,
    },
    {
      kind: 'the capture panel',
      label: 'capture',
      radius: '15px',
      ground: 'transparent',
      pageTransparent: true,
      splash: false,
    },
  ])('in $kind', async ({ label, radius, ground, pageTransparent, splash }) => {
    const window = await openWindow('/login', onboarded);
    if (label) {
      const { installFakeHostBridge } = await import('../../bridge/fake-host-bridge');
      const bridge = installFakeHostBridge({ label });
      onTestFinished(() => bridge.remove());
    }
    // The splash leaves by itself after a second, which a loaded machine may spend before the
    // page is checked: whether it was ever shown is watched from the start.
    let splashShown = false;
    const watcher = new MutationObserver(() => {
      splashShown ||= document.querySelector('[data-launch-splash]') !== null;
    });
    watcher.observe(document.body, { childList: true, subtree: true });
    onTestFinished(() => watcher.disconnect());
    const { container } = window.show();
    expect(await screen.findByRole('heading', { name: 'Sign in' }, SLOW)).toBeTruthy();
    const page = container.querySelector<HTMLElement>('[data-page-container]')!;
    expect(page.style.borderRadius).toBe(radius);
    expect(page.style.backgroundColor.toUpperCase()).toBe(ground.toUpperCase());
    // The page turns transparent in an effect, which may run a moment after the screen shows.
    await waitFor(() => expect(document.body.style.background === 'transparent').toBe(pageTransparent), SLOW);
    expect(splashShown).toBe(splash);
    document.body.style.background = '';
    document.documentElement.style.background = '';
  });
});
