// Sign-in from a screen's point of view: the request it opens, the answers that come back by
// link (desktop) or by the sign-in window (plain browser), and the session that results.
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { useAuthStore } from './auth-store';
import { endpoints, freshSignInWorld, type FakeIdentityServer } from './fake-identity-server';
import { PENDING_AUTH_KEY, getTokens } from './token-storage';
import { useAuthSession } from './use-auth-session';

let idp: FakeIdentityServer;
let bridge: FakeHostBridge | null = null;

beforeEach(async () => {
  idp = await freshSignInWorld();
});

afterEach(() => {
  bridge?.remove();
  bridge = null;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

/** Mounts a sign-in screen in the desktop window and waits until it can start. */
async function desktopScreen() {
  bridge = installFakeHostBridge({
    commands: { 'plugin:shell|open': () => null },
  });
  const screen = renderHook(() => useAuthSession());
  await waitFor(() => expect(screen.result.current.isReady).toBe(true));
  return screen;
}

/** Starts a sign-in through `start` and gives the address the shell was asked to open. */
async function openedAddress(start: () => Promise<void>): Promise<URL> {
  await act(start);
  const call = bridge!.calls.find((c) => c.command === 'plugin:shell|open');
  return new URL(String(call?.args?.path));
}

const callback = (state: string, extra = 'code=code-1') => `korvel://callback?${extra}&state=${state}`;

describe('signing in on the desktop', () => {
  it('opens the identity server in the default browser and completes on the returned link', async () => {
    const screen = await desktopScreen();
    const opened = await openedAddress(() => screen.result.current.login());
    expect(`${opened.origin}${opened.pathname}`).toBe(endpoints.authorization);
    const state = opened.searchParams.get('state')!;
    const verifier = JSON.parse(localStorage.getItem(PENDING_AUTH_KEY)!).codeVerifier;

    act(() => bridge!.emit('deep-link://new-url', [callback(state)]));
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    expect(Object.fromEntries(idp.tokenForms[0]!)).toEqual({
      grant_type: 'authorization_code',
      code: 'code-1',
      redirect_uri: 'korvel://callback',
      code_verifier: verifier,
      client_id: 'korvel-mobile',
    });
    expect(await getTokens()).toMatchObject({ refreshToken: 'refresh-1' });
    expect(localStorage.getItem(PENDING_AUTH_KEY)).toBeNull();
    expect(screen.result.current.error).toBeNull();
  });

  it.each([
    {
      name: 'a single link',
      payload: (s: string) => callback(s),
      signsIn: true,
    },
    {
      name: 'a list led by the callback',
      payload: (s: string) => [callback(s), 'korvel://other'],
      signsIn: true,
    },
    {
      name: 'a list led by another link',
      payload: (s: string) => ['korvel://open?x=1', callback(s)],
      signsIn: false,
    },
    { name: 'an empty list', payload: () => [], signsIn: false },
    { name: 'a number', payload: () => 7, signsIn: false },
  ])('a payload of $name signs in: $signsIn', async ({ payload, signsIn }) => {
    const screen = await desktopScreen();
    const state = (await openedAddress(() => screen.result.current.login())).searchParams.get('state')!;
    act(() => bridge!.emit('deep-link://new-url', payload(state)));
    if (signsIn) await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    else {
      await new Promise((resolve) => setTimeout(resolve, 20));
      expect(idp.tokenForms).toEqual([]);
      expect(screen.result.current.error).toBeNull();
    }
  });

  it.each([
    {
      name: 'another state',
      link: () => callback('not-ours'),
      code: 'state_mismatch',
    },
    {
      name: 'an error answer',
      link: (s: string) => callback(s, 'error=access_denied'),
      code: 'access_denied',
    },
  ])('$name sets the error and stores nothing', async ({ link, code }) => {
    const screen = await desktopScreen();
    const state = (await openedAddress(() => screen.result.current.login())).searchParams.get('state')!;
    act(() => bridge!.emit('deep-link://new-url', [link(state)]));
    await waitFor(() => expect(screen.result.current.error).toMatchObject({ code }));
    expect(idp.tokenForms).toEqual([]);
    expect(await getTokens()).toBeNull();
  });

  it('uses the verifier in memory when the stored one has expired', async () => {
    vi.useFakeTimers({ now: 1_765_540_000_000, shouldAdvanceTime: true });
    const screen = await desktopScreen();
    const state = (await openedAddress(() => screen.result.current.login())).searchParams.get('state')!;
    const verifier = JSON.parse(localStorage.getItem(PENDING_AUTH_KEY)!).codeVerifier;
    vi.setSystemTime(1_765_540_000_000 + 30 * 60_000 + 1);
    act(() => bridge!.emit('deep-link://new-url', [callback(state)]));
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    expect(idp.tokenForms[0]!.get('code_verifier')).toBe(verifier);
  });

  it('reports a refused code and forgets the sign-in in progress', async () => {
    const screen = await desktopScreen();
    const state = (await openedAddress(() => screen.result.current.login())).searchParams.get('state')!;
    idp.tokenStatus = 400;
    act(() => bridge!.emit('deep-link://new-url', [callback(state)]));
    await waitFor(() => expect(screen.result.current.error).toBeInstanceOf(Error));
    expect(localStorage.getItem(PENDING_AUTH_KEY)).toBeNull();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });

  it.each([
    {
      name: 'loginWithProvider adds the provider hint',
      start: (s: ReturnType<typeof useAuthSession>) => s.loginWithProvider('google'),
      path: '/protocol/openid-connect/auth',
      hint: 'google',
    },
    {
      name: 'register opens the registration page',
      start: (s: ReturnType<typeof useAuthSession>) => s.register(),
      path: '/protocol/openid-connect/registrations',
      hint: null,
    },
  ])('$name', async ({ start, path, hint }) => {
    const screen = await desktopScreen();
    const opened = await openedAddress(() => start(screen.result.current));
    expect(opened.pathname.endsWith(path)).toBe(true);
    expect(opened.searchParams.get('kc_idp_hint')).toBe(hint);
    expect(opened.searchParams.get('code_challenge_method')).toBe('S256');
  });

  it('stops listening for links when the screen goes, also before the listener was in place', async () => {
    const ready = await desktopScreen();
    expect(bridge!.listenerCount('deep-link://new-url')).toBe(1);
    ready.unmount();
    expect(bridge!.listenerCount('deep-link://new-url')).toBe(0);

    const early = renderHook(() => useAuthSession());
    early.unmount();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(bridge!.listenerCount('deep-link://new-url')).toBe(0);
  });

  it('does nothing before the identity server is known', async () => {
    bridge = installFakeHostBridge({
      commands: { 'plugin:shell|open': () => null },
    });
    vi.stubGlobal(
      'fetch',
      vi.fn(() => new Promise<Response>(() => {})),
    );
    const screen = renderHook(() => useAuthSession());
    await act(() => screen.result.current.login());
    expect(screen.result.current.isReady).toBe(false);
    expect(bridge.calls).toEqual([]);
    expect(localStorage.getItem(PENDING_AUTH_KEY)).toBeNull();
  });
});

describe('signing in in a plain browser', () => {
  /** A sign-in window that the test controls: it can come back with an address or be closed. */
  function fakeSignInWindow() {
    const popup = { closed: false, opened: '' };
    vi.spyOn(window, 'open').mockImplementation((url) => {
      popup.opened = String(url);
      return popup as unknown as Window;
    });
    const comeBack = (address: string) =>
      window.dispatchEvent(
        new MessageEvent('message', {
          origin: location.origin,
          source: popup as unknown as Window,
          data: { type: 'korvel-auth-return', url: address },
        }),
      );
    return { popup, comeBack };
  }

  it('opens a sign-in window and completes with the address it comes back to', async () => {
    const { popup, comeBack } = fakeSignInWindow();
    const screen = renderHook(() => useAuthSession());
    await waitFor(() => expect(screen.result.current.isReady).toBe(true));
    let done!: Promise<void>;
    act(() => {
      done = screen.result.current.login();
    });
    await waitFor(() => expect(popup.opened).not.toBe(''));
    const opened = new URL(popup.opened);
    expect(opened.searchParams.get('redirect_uri')).toBe(`${location.origin}/callback`);
    comeBack(`${location.origin}/callback?code=c9&state=${opened.searchParams.get('state')}`);
    await act(() => done);
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    expect(idp.tokenForms[0]!.get('code')).toBe('c9');
  });

  it('completes from the address the page itself was opened with', async () => {
    // Only the state of this screen's own request is accepted: another one is a mismatch.
    const pageAddress = `${location.origin}/callback?code=c1&state=someone-else`;
    vi.stubGlobal('location', new URL(pageAddress));
    const screen = renderHook(() => useAuthSession());
    await waitFor(() =>
      expect(screen.result.current.error).toMatchObject({
        code: 'state_mismatch',
      }),
    );
  });
});
