// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  PENDING_AUTH_KEY,
  clearPendingAuth,
  clearTokens,
  getPendingAuth,
  getTokens,
  setPendingAuth,
  setTokens,
} from './token-storage';

beforeEach(() => localStorage.clear());
afterEach(() => vi.useRealTimers());

const stored = () =>
  Object.fromEntries(
    ['korvel_access_token', 'korvel_refresh_token', 'korvel_id_token', 'korvel_expires_at'].map((key) => [
      key,
      localStorage.getItem(key),
    ]),
  );

describe('token storage', () => {
  it('writes every part under its key and reads the expiry back as a number', async () => {
    await setTokens({
      accessToken: 'a1',
      refreshToken: 'r1',
      idToken: 'i1',
      expiresAt: 1765540000123,
    });
    expect(stored()).toEqual({
      korvel_access_token: 'a1',
      korvel_refresh_token: 'r1',
      korvel_id_token: 'i1',
      korvel_expires_at: '1765540000123',
    });
    await expect(getTokens()).resolves.toEqual({
      accessToken: 'a1',
      refreshToken: 'r1',
      idToken: 'i1',
      expiresAt: 1765540000123,
    });
  });

  it('removes the stored optional parts that a new session lacks', async () => {
    await setTokens({
      accessToken: 'a1',
      refreshToken: 'r1',
      idToken: 'i1',
      expiresAt: 5,
    });
    await setTokens({ accessToken: 'a2' });
    expect(stored()).toEqual({
      korvel_access_token: 'a2',
      korvel_refresh_token: null,
      korvel_id_token: null,
      korvel_expires_at: null,
    });
    await expect(getTokens()).resolves.toEqual({ accessToken: 'a2' });
  });

  it('writes nothing and reads nothing outside a web engine', async () => {
    vi.stubGlobal('localStorage', undefined);
    try {
      await setTokens({ accessToken: 'a1', refreshToken: 'r1' });
      await setPendingAuth('verifier-1');
      await expect(getTokens()).resolves.toBeNull();
      await expect(getPendingAuth()).resolves.toBeNull();
    } finally {
      vi.unstubAllGlobals();
    }
    expect(localStorage.getItem('korvel_access_token')).toBeNull();
  });

  it('reads nothing without an access token, and clears all four keys', async () => {
    localStorage.setItem('korvel_refresh_token', 'orphan');
    await expect(getTokens()).resolves.toBeNull();
    await setTokens({
      accessToken: 'a1',
      refreshToken: 'r1',
      idToken: 'i1',
      expiresAt: 5,
    });
    await clearTokens();
    expect(Object.values(stored())).toEqual([null, null, null, null]);
  });
});

describe('pending sign-in', () => {
  const minutes = (n: number) => n * 60_000;

  it.each([
    { age: 0, kept: true },
    { age: minutes(30) - 1, kept: true },
    { age: minutes(30) + 1, kept: false },
  ])('a record $age ms old is kept: $kept', async ({ age, kept }) => {
    vi.useFakeTimers({ now: 1_765_540_000_000 });
    await setPendingAuth('verifier-1');
    vi.setSystemTime(1_765_540_000_000 + age);
    const pending = await getPendingAuth();
    expect(pending?.codeVerifier ?? null).toBe(kept ? 'verifier-1' : null);
    // An expired record is removed when it is read.
    expect(localStorage.getItem(PENDING_AUTH_KEY) !== null).toBe(kept);
  });

  it.each([
    { name: 'text that is not JSON', text: '{not json', staysStored: true },
    {
      name: 'a record without a verifier',
      text: JSON.stringify({ startedAt: Date.now() }),
      staysStored: true,
    },
    {
      name: 'a JSON value that is not a record',
      text: 'null',
      staysStored: true,
    },
  ])('$name gives null', async ({ text, staysStored }) => {
    localStorage.setItem(PENDING_AUTH_KEY, text);
    await expect(getPendingAuth()).resolves.toBeNull();
    expect(localStorage.getItem(PENDING_AUTH_KEY) !== null).toBe(staysStored);
  });

  it('is removed by clearPendingAuth', async () => {
    await setPendingAuth('verifier-1');
    await clearPendingAuth();
    await expect(getPendingAuth()).resolves.toBeNull();
  });
});
