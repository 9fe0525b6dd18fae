// The sign-in and registration screens in the desktop window: what each button opens, the
// failures they show, and where a signed-in learner is sent.
import { act, cleanup, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { useAuthStore } from '../../foundation/auth/auth-store';
import {
  accessTokenFor,
  freshSignInWorld,
  type FakeIdentityServer,
} from '../../foundation/auth/fake-identity-server';
import { init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import { PENDING_PAIRING_KEY } from '../pairing/pending-pairing';
import { PublicLayout } from './public-layout';
import { isWideSignInLayout, LoginScreen, RegisterScreen, switchLabelWidths } from './sign-in-screen';

let idp: FakeIdentityServer;
let bridge: FakeHostBridge;

beforeAll(() => init());
beforeEach(async () => {
  idp = await freshSignInWorld();
  bridge = installFakeHostBridge({
    commands: { 'plugin:shell|open': () => null },
  });
});
afterEach(() => {
  cleanup();
  bridge.remove();
  vi.unstubAllGlobals();
});

function openAt(path: string) {
  return openScreen(
    [
      {
        element: <PublicLayout />,
        children: [
          { path: '/login', element: <LoginScreen /> },
          { path: '/register', element: <RegisterScreen /> },
        ],
      },
      { path: '/', element: <p>home</p> },
      { path: '/pair/:code', element: <p>pairing</p> },
    ],
    path,
  ).router;
}

const mainButton = (name: RegExp) => screen.findByRole('button', { name });

/** Presses a button once the screen's sign-in can start; gives the address opened in the browser. */
async function press(button: HTMLElement): Promise<URL> {
  await waitFor(() => expect((button as HTMLButtonElement).disabled).toBe(false));
  const before = bridge.calls.length;
  await act(async () => button.click());
  await waitFor(() => expect(bridge.calls.length).toBeGreaterThan(before));
  return new URL(String(bridge.calls.at(-1)!.args!.path));
}

describe('sign-in and registration screens', () => {
  it.each([
    {
      button: /CONTINUE WITH KORVEL/,
      path: '/protocol/openid-connect/auth',
      hint: null,
    },
    {
      button: /Continue with Google/,
      path: '/protocol/openid-connect/auth',
      hint: 'google',
    },
    {
      button: /Continue with X/,
      path: '/protocol/openid-connect/auth',
      hint: 'twitter',
    },
  ])('$button opens the identity server with the provider hint $hint', async ({ button, path, hint }) => {
    openAt('/login');
    const opened = await press(await mainButton(button));
    expect(opened.pathname.endsWith(path)).toBe(true);
    expect(opened.searchParams.get('kc_idp_hint')).toBe(hint);
    expect(opened.searchParams.get('code_challenge_method')).toBe('S256');
  });

  it('the registration screen opens the registration page and goes back to sign-in', async () => {
    const router = openAt('/login');
    // The button is looked for outside act: the search's own waiting may not run inside it.
    const toRegistration = await mainButton(/CREATE ACCOUNT/);
    await act(async () => toRegistration.click());
    await waitFor(() => expect(router.state.location.pathname).toBe('/register'));
    const opened = await press(await mainButton(/^CREATE ACCOUNT$/));
    expect(opened.pathname.endsWith('/protocol/openid-connect/registrations')).toBe(true);
    const toSignIn = await mainButton(/SIGN IN/);
    await act(async () => toSignIn.click());
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
  });

  it.each([
    {
      name: 'a wrong state',
      link: (state: string) => `korvel://callback?code=c&state=${state}x`,
    },
    {
      name: 'an error answer',
      link: (state: string) => `korvel://callback?error=access_denied&state=${state}`,
    },
  ])('a returned link with $name shows the sign-in failure, and a new try signs in', async ({ link }) => {
    const router = openAt('/login');
    const first = await press(await mainButton(/CONTINUE WITH KORVEL/));
    act(() => bridge.emit('deep-link://new-url', [link(first.searchParams.get('state')!)]));
    expect((await screen.findByRole('alert')).textContent).toBe("Couldn't sign you in. Please try again.");

    const again = await press(await mainButton(/CONTINUE WITH KORVEL/));
    expect(screen.queryByRole('alert')).toBeNull();
    act(() =>
      bridge.emit('deep-link://new-url', [
        `korvel://callback?code=c2&state=${again.searchParams.get('state')}`,
      ]),
    );
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
  });

  it('a code the identity server refuses shows the registration failure', async () => {
    idp.tokenStatus = 400;
    openAt('/register');
    const opened = await press(await mainButton(/^CREATE ACCOUNT$/));
    act(() =>
      bridge.emit('deep-link://new-url', [
        `korvel://callback?code=used&state=${opened.searchParams.get('state')}`,
      ]),
    );
    expect((await screen.findByRole('alert')).textContent).toBe(
      "Couldn't start account creation. Please try again.",
    );
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });

  it.each([
    { age: 100_000, to: '/pair/AB12' },
    { age: 120_000, to: '/' },
  ])('signed in with a pairing code stored $age ms ago goes to $to', async ({ age, to }) => {
    localStorage.setItem(PENDING_PAIRING_KEY, JSON.stringify({ code: 'AB12', at: Date.now() - age }));
    await useAuthStore.getState().setSession({ accessToken: accessTokenFor({ sub: 'u1' }) });
    const router = openAt('/login');
    await waitFor(() => expect(router.state.location.pathname).toBe(to));
    expect(localStorage.getItem(PENDING_PAIRING_KEY)).toBeNull();
  });

  it('says nothing while the identity server cannot be reached, and keeps the buttons disabled', async () => {
    vi.stubGlobal('fetch', async () => {
      throw new TypeError('Failed to fetch');
    });
    openAt('/login');
    const button = await mainButton(/CONTINUE WITH KORVEL/);
    await new Promise((settled) => setTimeout(settled, 50));
    expect((button as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('sign-in layout', () => {
  it.each([
    { width: 900, height: 600, wide: true },
    { width: 900, height: 1000, wide: false },
    { width: 600, height: 800, wide: false },
  ])('$width x $height is wide: $wide', ({ width, height, wide }) => {
    expect(isWideSignInLayout(width, height)).toBe(wide);
  });

  it('shares the switch link between its labels by their lengths', () => {
    expect(switchLabelWidths(330, 'AB', 'CDEF')).toEqual([100, 200]);
    expect(switchLabelWidths(10, 'AB', 'CD')).toEqual([1, 1]);
  });
});
