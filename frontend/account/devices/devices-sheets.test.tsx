// The devices and login-history sheets against a recording service.
import { act, cleanup, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { i18n, init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import type { DeviceSession, LoginRecord } from '../../foundation/resources/account/device-sessions';
import { ok, requestsOf, signedInWorld, type SignedInWorld } from '../account-test-kit';
import { DevicesSheet } from './devices-sheet';
import { groupByDay, LoginHistorySheet, nextHistoryFilter } from './login-history-sheet';

let world: SignedInWorld;
let bridge: FakeHostBridge;
let notices: string[];
let sessions: DeviceSession[];

const session = (fields: Partial<DeviceSession> & { sessionId: string }): DeviceSession => ({
  deviceType: 'desktop',
  lastActiveAt: new Date(Date.now() - 3 * 3_600_000).toISOString(),
  isCurrent: false,
  ...fields,
});

beforeAll(() => init());
beforeEach(async () => {
  await i18n.changeLanguage('en');
  notices = [];
  sessions = [
    session({ sessionId: 'this', deviceName: 'Work laptop', isCurrent: true, deviceType: 'unknown' }),
    session({
      sessionId: 'phone',
      deviceName: 'Phone',
      deviceType: 'mobile',
      osName: 'Android',
      osVersion: '14',
    }),
    session({ sessionId: 'odd', deviceType: 'unknown' }),
  ];
  world = await signedInWorld({
    'GET /v1/sessions': () => ok(sessions),
    'DELETE /v1/sessions/phone': () => {
      sessions = sessions.filter((s) => s.sessionId !== 'phone');
      return { status: 204 };
    },
    'DELETE /v1/sessions/odd': () => ({ status: 500, body: { errorCode: 'common.internal', code: 500 } }),
  });
  bridge = installFakeHostBridge({
    ask: () => true,
    message: (_, options) => void notices.push(String(options?.title)),
  });
});
afterEach(() => {
  cleanup();
  bridge.remove();
  vi.unstubAllGlobals();
});

const card = (id: string) => document.querySelector(`[data-session="${id}"]`) as HTMLElement | null;

describe('devices sheet', () => {
  it('lists the sessions, marks only other unknown devices suspicious, and ends one', async () => {
    openScreen([{ path: '/', element: <DevicesSheet /> }], '/');
    await screen.findByText('Phone');
    expect(within(card('this')!).queryByText('SUSPICIOUS')).toBeNull();
    expect(within(card('this')!).getByText('THIS DEVICE')).toBeTruthy();
    expect(within(card('odd')!).getByText('SUSPICIOUS')).toBeTruthy();
    expect(within(card('odd')!).getByText('Unknown device')).toBeTruthy();
    expect(within(card('phone')!).getByText('Android 14')).toBeTruthy();
    expect(within(card('phone')!).getByText('3h ago')).toBeTruthy();

    act(() => within(card('phone')!).getByRole('button', { name: 'End Session' }).click());
    await waitFor(() => expect(card('phone')).toBeNull());
    expect(requestsOf(world, 'DELETE /v1/sessions/phone')).toHaveLength(1);
  });

  it('tells the learner when a session could not be ended and keeps it listed', async () => {
    openScreen([{ path: '/', element: <DevicesSheet /> }], '/');
    await screen.findByText('Phone');
    act(() => within(card('odd')!).getByRole('button', { name: 'End Session' }).click());
    await waitFor(() => expect(notices).toEqual(['End Session']));
    expect(card('odd')!.getAttribute('aria-busy')).toBeNull();
  });

  it('with no other sessions shows 0 others and no end-all button', async () => {
    sessions = [sessions[0]!];
    openScreen([{ path: '/', element: <DevicesSheet /> }], '/');
    await screen.findByText('No other active sessions');
    expect(screen.queryByRole('button', { name: 'End All' })).toBeNull();
  });
});

describe('login history', () => {
  const now = new Date(2026, 2, 10, 9, 0).getTime();
  const record = (status: LoginRecord['status'], occurredAt: Date): LoginRecord => ({
    status,
    occurredAt: occurredAt.toISOString(),
    isCurrentSession: false,
  });

  it('groups records by local day in the order of their first record', () => {
    const records = [
      record('success', new Date(2026, 2, 10, 8, 0)),
      record('failed', new Date(2026, 2, 9, 23, 50)),
      record('success', new Date(2026, 2, 10, 1, 0)),
      record('suspicious', new Date(2026, 2, 7, 12, 0)),
    ];
    expect(groupByDay(records, now).map((group) => [group.key, group.records.length])).toEqual([
      ['today', 2],
      ['yesterday', 1],
      ['2026-03-07', 1],
    ]);
  });

  it.each([
    ['all', 'failed', 'failed'],
    ['failed', 'failed', 'all'],
    ['failed', 'suspicious', 'suspicious'],
    ['failed', 'all', 'all'],
    ['all', 'all', 'all'],
  ] as const)('from %s, pressing %s selects %s', (selected, pressed, next) => {
    expect(nextHistoryFilter(selected, pressed)).toBe(next);
  });

  it('filters by status, opens a record and warns about a failed one', async () => {
    const today = new Date();
    world.routes['GET /v1/sessions/login-history'] = () =>
      ok([
        {
          ...record('success', today),
          deviceName: 'Work laptop',
          isCurrentSession: true,
          ipAddress: '10.0.0.1',
        },
        { ...record('failed', today), deviceName: 'Phone', ipAddress: '10.0.0.2' },
      ]);
    openScreen([{ path: '/', element: <LoginHistorySheet /> }], '/');
    await screen.findByText('Phone');
    act(() => screen.getByRole('button', { name: /FAILED/ }).click());
    await waitFor(() => expect(screen.queryByText('Work laptop')).toBeNull());
    act(() => screen.getByText('Phone').closest('button')!.click());
    expect(screen.getByText('10.0.0.2')).toBeTruthy();
    expect(screen.getByRole('note').textContent).toContain('Login attempt failed');
    act(() => screen.getByRole('button', { name: /FAILED/ }).click());
    await screen.findByText('Work laptop');
  });
});
