// The pairing route: signed out it keeps the code for after sign-in; signed in it claims it.
import { cleanup, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../foundation/auth/auth-store';
import { i18n, init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import { ok, requestsOf, signedInWorld, type SignedInWorld } from '../account-test-kit';
import { PairingScreen } from './pairing-screen';
import { PENDING_PAIRING_KEY, takePendingPairing } from './pending-pairing';

let world: SignedInWorld;

beforeAll(() => init());
beforeEach(async () => {
  await i18n.changeLanguage('en');
  world = await signedInWorld({});
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const openPairing = (code: string) =>
  openScreen(
    [
      { path: '/pair/:code', element: <PairingScreen /> },
      { path: '/', element: <p>home</p> },
      { path: '/login', element: <p>sign in</p> },
      { path: '/pair/scan', element: <p>scanner</p> },
    ],
    `/pair/${encodeURIComponent(code)}`,
  ).router;

describe('pairing screen', () => {
  it('claims the code as one path segment and names the browser', async () => {
    world.routes['POST /v1/capture-keys/pairings/AB%2F%3F%23CD/claim'] = () =>
      ok({ id: 'k1', label: 'Firefox', lastUsedAt: null });
    localStorage.setItem(PENDING_PAIRING_KEY, JSON.stringify({ code: 'OLD', at: Date.now() }));
    openPairing('AB/?#CD');
    expect(await screen.findByText('Firefox can capture words now.')).toBeTruthy();
    expect(localStorage.getItem(PENDING_PAIRING_KEY)).toBeNull();
  });

  it.each([
    [
      'vocabulary.capture_key.not_accepted',
      'A code lasts two minutes. Press New code in the browser, then scan it.',
      '/pair/scan',
    ],
    ['common.internal', 'Ask the browser for a new code and scan it again.', '/'],
  ])('a refusal with %s explains and leads on', async (errorCode, text, next) => {
    world.routes['POST /v1/capture-keys/pairings/ABCDEF/claim'] = () => ({
      status: 400,
      body: { error: { errorCode, code: 400 } },
    });
    const router = openPairing('ABCDEF');
    (await screen.findByText(text)).closest('div')!.querySelector('button')!.click();
    await waitFor(() => expect(router.state.location.pathname).toBe(next));
  });

  it('signed out keeps the code for after sign-in and claims nothing', async () => {
    await useAuthStore.getState().clearSession();
    const router = openPairing('ABCDEF');
    await screen.findByText('Sign in to connect');
    expect(requestsOf(world, 'POST /v1/capture-keys/pairings/ABCDEF/claim')).toHaveLength(0);
    screen.getByRole('button', { name: /Sign in/ }).click();
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
    expect(takePendingPairing()).toBe('ABCDEF');
  });
});
