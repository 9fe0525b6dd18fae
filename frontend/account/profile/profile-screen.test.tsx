// The profile tab with the account sheet: layouts and tiles, the identity rows, opening sheets
// by address, sign-out and account deletion, and the help-guide switch.
import { act, cleanup, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { useAuthStore } from '../../foundation/auth/auth-store';
import { i18n, init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import { ok, requestsOf, signedInWorld, type Answer, type SignedInWorld } from '../account-test-kit';
import { ProfileScreen } from './profile-screen';

let world: SignedInWorld;
let bridge: FakeHostBridge | undefined;

beforeAll(() => init());
beforeEach(async () => {
  await i18n.changeLanguage('en');
  world = await signedInWorld({
    'GET /v1/preferences': () =>
      ok({ targetLanguage: 'de', nativeLanguage: 'tr', helpGuideEnabled: false, onboardingCompletedAt: 'x' }),
    'GET /v1/preferences/profiles': () => ok([{ id: 'p1', targetLanguage: 'de', isDefault: true }]),
    'GET /v1/sessions': () =>
      ok([
        {
          sessionId: 'other',
          deviceType: 'mobile',
          deviceName: 'Phone',
          ipAddress: '10.0.0.9',
          lastActiveAt: '2026-01-01T00:00:00Z',
          isCurrent: false,
        },
        {
          sessionId: 'this',
          deviceType: 'desktop',
          deviceName: 'Work laptop',
          ipAddress: '10.0.0.1',
          lastActiveAt: '2026-01-01T00:00:00Z',
          isCurrent: true,
        },
      ]),
    'GET /v1/sessions/login-history': () => ok([]),
    'GET /v1/notifications': () => ok({ items: [], unreadCount: 2 }),
  });
});
afterEach(() => {
  cleanup();
  bridge?.remove();
  bridge = undefined;
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

function setWidth(width: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: 900 });
}

function openProfile(address = '/profile') {
  return openScreen(
    [
      { path: '/profile', element: <ProfileScreen /> },
      { path: '/', element: <p>home</p> },
      { path: '/login', element: <p>sign in</p> },
    ],
    address,
  ).router;
}

const tileKeys = () =>
  [...document.querySelectorAll('[data-tile]')].map((tile) => tile.getAttribute('data-tile'));

describe('layouts', () => {
  it.each([
    [
      699,
      false,
      [
        'profile',
        'account',
        'learning',
        'notification',
        'theme',
        'lookup',
        'appLanguage',
        'devices',
        'history',
        'capture',
        'feedback',
      ],
    ],
    [
      700,
      false,
      [
        'profile',
        'account',
        'learning',
        'lookup',
        'notification',
        'theme',
        'devices',
        'history',
        'capture',
        'feedback',
        'appLanguage',
      ],
    ],
    [
      700,
      true,
      [
        'profile',
        'account',
        'learning',
        'lookup',
        'notification',
        'theme',
        'devices',
        'history',
        'capture',
        'feedback',
        'appLanguage',
        'desktop',
      ],
    ],
  ])('a window %i px wide (desktop shell: %s) shows its tiles in order', async (width, desktop, tiles) => {
    if (desktop) bridge = installFakeHostBridge();
    const errors = vi.spyOn(console, 'error');
    setWidth(width);
    openProfile();
    await screen.findByText('Ada Lovelace');
    expect(screen.queryByTestId('identity-panel') !== null).toBe(width >= 700);
    expect(tileKeys()).toEqual(tiles);
    // React complains of list children without keys on the console.
    expect(errors.mock.calls.map((call) => String(call[0])).filter((text) => text.includes('"key"'))).toEqual(
      [],
    );
    errors.mockRestore();
  });
});

describe('identity rows', () => {
  it('shows the languages and this device, and moves the "Copied" mark to the last row copied', async () => {
    setWidth(1000);
    const writes: string[] = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: vi.fn(async (text: string) => void writes.push(text)) },
    });
    openProfile();
    const panel = await screen.findByTestId('identity-panel');
    const row = (key: string) => panel.querySelector(`[data-identity-row="${key}"]`) as HTMLElement;
    await waitFor(() => expect(row('device').textContent).toContain('Work laptop'));
    await waitFor(() => expect(row('ip').textContent).toContain('10.0.0.1'));
    expect(row('target').textContent).toContain('German');
    expect(row('native').textContent).toContain('Turkish');

    vi.useFakeTimers({ shouldAdvanceTime: true });
    act(() => within(row('email')).getByRole('button').click());
    expect(row('email').textContent).toContain('Copied');
    act(() => within(row('ip')).getByRole('button').click());
    expect(row('email').textContent).toContain('ada@example.test');
    expect(row('ip').textContent).toContain('Copied');
    expect(writes).toEqual(['ada@example.test', '10.0.0.1']);
    act(() => vi.advanceTimersByTime(1_400));
    expect(row('ip').textContent).toContain('10.0.0.1');
  });
});

describe('sheets', () => {
  it('opens the sheet named in the address and clears the parameter', async () => {
    setWidth(420);
    const router = openProfile('/profile?sheet=devices');
    expect(await screen.findByTestId('devices-sheet')).toBeTruthy();
    await waitFor(() => expect(router.state.location.search).toBe(''));
  });
});

describe('account sheet', () => {
  async function openAccount() {
    setWidth(420);
    openProfile('/profile?sheet=account');
    return screen.findByRole('button', { name: /Permanently Delete/ });
  }

  it('signs out after the confirmation: the refresh token is revoked and the session cleared', async () => {
    bridge = installFakeHostBridge({ ask: () => true, commands: { 'plugin:shell|open': () => null } });
    await openAccount();
    act(() => screen.getByRole('button', { name: /Sign out of Korvel on this device/ }).click());
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(false));
    expect(world.idp.revocationForms.map((form) => form.get('token'))).toEqual(['refresh-0']);
  });

  it('sends one deletion however often it is confirmed, then signs out', async () => {
    let release = () => {};
    world.routes['DELETE /v1/account'] = () =>
      new Promise<Answer>((resolve) => (release = () => resolve({ status: 204 })));
    let asks = 0;
    bridge = installFakeHostBridge({
      ask: () => {
        asks += 1;
        return true;
      },
      commands: { 'plugin:shell|open': () => null },
    });
    const remove = await openAccount();
    act(() => remove.click());
    await waitFor(() => expect(requestsOf(world, 'DELETE /v1/account')).toHaveLength(1));
    // Confirmed again while the first request runs.
    act(() => remove.click());
    await waitFor(() => expect(asks).toBe(2));
    await act(async () => {});
    release();
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(false));
    expect(requestsOf(world, 'DELETE /v1/account')).toHaveLength(1);
  });

  it('keeps the learner signed in and says nothing was deleted when the deletion fails', async () => {
    world.routes['DELETE /v1/account'] = () => ({
      status: 500,
      body: { errorCode: 'common.internal', code: 500 },
    });
    const notices: string[] = [];
    bridge = installFakeHostBridge({
      ask: () => true,
      message: (_, options) => void notices.push(String(options?.title)),
    });
    const remove = await openAccount();
    act(() => remove.click());
    await waitFor(() => expect(notices).toEqual(['Nothing was deleted']));
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
  });

  it('turning the help guide on resets the finished tours', async () => {
    world.routes['PATCH /v1/preferences'] = () => ok({ helpGuideEnabled: true, completedTours: [] });
    await openAccount();
    const toggle = screen.getByRole('switch', { name: 'Help guide' });
    await waitFor(() => expect(toggle.getAttribute('aria-checked')).toBe('false'));
    act(() => toggle.click());
    await waitFor(() =>
      expect(requestsOf(world, 'PATCH /v1/preferences')[0]?.body).toEqual({
        helpGuideEnabled: true,
        completedTours: [],
      }),
    );
  });
});
