// @vitest-environment happy-dom
// The session of one window against a fake identity server: hydration, the shared refresh
// behind the client's 401 step, and sign-out.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, readAccessToken } from '../api/api-client';
import { useAuthStore } from './auth-store';
import { accessTokenFor, endpoints, freshSignInWorld, type FakeIdentityServer } from './fake-identity-server';
import { logout } from './logout';
import { forceRefreshSession, refreshTokens } from './session-refresh';
import { getTokens, setTokens, type AuthTokens } from './token-storage';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';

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
});

async function signIn(tokens: Partial<AuthTokens> = {}): Promise<AuthTokens> {
  const session = {
    accessToken: accessTokenFor(),
    refreshToken: 'refresh-0',
    ...tokens,
  };
  await useAuthStore.getState().setSession(session);
  return session;
}

describe('hydration', () => {
  it('adopts the stored session and gives the client its token', async () => {
    const accessToken = accessTokenFor({ email: 'ada@example.org' });
    await setTokens({ accessToken, refreshToken: 'r', expiresAt: 42 });
    await useAuthStore.getState().hydrate();
    expect(useAuthStore.getState()).toMatchObject({
      isLoading: false,
      isAuthenticated: true,
      user: { id: 'learner-1', email: 'ada@example.org' },
      accessToken,
      refreshToken: 'r',
      expiresAt: 42,
    });
    expect(readAccessToken()).toBe(accessToken);
  });

  it.each([
    {
      name: 'an unreadable storage',
      prepare: () =>
        vi.stubGlobal('localStorage', {
          getItem: () => {
            throw new Error('SecurityError');
          },
        }),
      line: '[auth] token storage unreadable - continuing signed out',
    },
    {
      name: 'an access token whose claims cannot be decoded',
      prepare: () => localStorage.setItem('korvel_access_token', 'garbage'),
      line: '[auth] stored access token unreadable - continuing signed out',
    },
  ])('continues signed out with $name', async ({ prepare, line }) => {
    await signIn();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    prepare();
    await useAuthStore.getState().hydrate();
    expect(useAuthStore.getState()).toMatchObject({
      isLoading: false,
      isAuthenticated: false,
      user: null,
      accessToken: null,
    });
    expect(warn).toHaveBeenCalledWith(line, expect.anything());
    expect(readAccessToken()).toBeNull();
  });
});

describe('refreshTokens', () => {
  it('gives null and asks nothing without a refresh token', async () => {
    await signIn({ refreshToken: undefined });
    await expect(refreshTokens()).resolves.toBeNull();
    expect(idp.tokenForms).toEqual([]);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
  });

  it('asks once when two refreshes start together; the later one adopts what the first stored', async () => {
    await signIn();
    const next = accessTokenFor();
    idp.nextAccessToken = () => next;
    await expect(Promise.all([refreshTokens(), refreshTokens()])).resolves.toEqual([next, next]);
    expect(idp.tokenForms).toHaveLength(1);
    expect(await getTokens()).toMatchObject({ accessToken: next, refreshToken: 'refresh-1' });
  });

  it('sends the refresh grant and stores what comes back', async () => {
    await signIn();
    const next = accessTokenFor();
    idp.nextAccessToken = () => next;
    await expect(refreshTokens()).resolves.toBe(next);
    expect(Object.fromEntries(idp.tokenForms[0]!)).toEqual({
      grant_type: 'refresh_token',
      refresh_token: 'refresh-0',
      client_id: 'korvel-mobile',
    });
    expect(await getTokens()).toMatchObject({
      accessToken: next,
      refreshToken: 'refresh-1',
    });
    expect(useAuthStore.getState().accessToken).toBe(next);
  });

  it.each([
    {
      name: 'an answer without a refresh token keeps the old one',
      answer: { withRefreshToken: false, expiresIn: 60 },
      refreshToken: 'refresh-0',
      expires: true,
    },
    {
      name: 'an answer without expires_in removes the stored expiry',
      answer: { withRefreshToken: true },
      refreshToken: 'refresh-1',
      expires: false,
    },
  ])('$name', async ({ answer, refreshToken, expires }) => {
    await signIn({ expiresAt: 1 });
    idp.tokenAnswer = answer;
    await refreshTokens();
    expect(useAuthStore.getState().refreshToken).toBe(refreshToken);
    expect(localStorage.getItem('korvel_refresh_token')).toBe(refreshToken);
    expect(localStorage.getItem('korvel_expires_at') !== null).toBe(expires);
  });

  it.each([
    { name: 'a refused refresh token', prepare: () => (idp.tokenStatus = 400) },
    {
      name: 'an unreachable identity server',
      prepare: () =>
        vi.stubGlobal(
          'fetch',
          vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))),
        ),
    },
  ])('signs the learner out after $name', async ({ prepare }) => {
    await signIn();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    prepare();
    await expect(refreshTokens()).resolves.toBeNull();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(await getTokens()).toBeNull();
  });

  it('tries the discovery again after it failed once', async () => {
    await signIn();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const working = globalThis.fetch;
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))),
    );
    await refreshTokens();
    vi.stubGlobal('fetch', working);
    await signIn();
    await expect(refreshTokens()).resolves.toEqual(expect.any(String));
  });

  it('adopts tokens the other window stored instead of spending its own refresh token', async () => {
    await signIn();
    const fromOtherWindow = {
      accessToken: accessTokenFor(),
      refreshToken: 'refresh-other',
    };
    await setTokens(fromOtherWindow);
    await expect(refreshTokens()).resolves.toBe(fromOtherWindow.accessToken);
    expect(idp.tokenForms).toEqual([]);
    expect(useAuthStore.getState().refreshToken).toBe('refresh-other');
  });
});

describe('the 401 step of the client', () => {
  /** The service accepts only the newest access token the identity server gave out. */
  function serviceAcceptingNewestToken() {
    let newest = '';
    const seen: string[] = [];
    idp.nextAccessToken = () => (newest = accessTokenFor());
    idp.service = async (request) => {
      const token = request.headers.get('Authorization') ?? '';
      seen.push(`${request.method} ${token === `Bearer ${newest}` ? 'new' : 'old'} ${await request.text()}`);
      return token === `Bearer ${newest}`
        ? new Response(JSON.stringify({ data: { total: 1 } }), {
            status: 200,
            headers: { 'Content-Type': 'application/json' },
          })
        : new Response(JSON.stringify({ errorCode: 'common.unauthorized', code: 401 }), {
            status: 401,
            headers: { 'Content-Type': 'application/json' },
          });
    };
    return seen;
  }

  it('shares one refresh among concurrent 401s and repeats each request once', async () => {
    await signIn();
    const seen = serviceAcceptingNewestToken();
    const results = await Promise.all([
      apiClient.GET('/v1/user-vocabularies/stats'),
      apiClient.GET('/v1/user-vocabularies/stats'),
      apiClient.GET('/v1/user-vocabularies/stats'),
    ]);
    expect(results.map((r) => r.response.status)).toEqual([200, 200, 200]);
    expect(idp.tokenForms).toHaveLength(1);
    expect(seen.filter((line) => line.includes(' new '))).toHaveLength(3);
  });

  it('repeats a POST with its body, and a second refresh starts once the first settled', async () => {
    await signIn();
    const seen = serviceAcceptingNewestToken();
    const post = () =>
      (
        apiClient as unknown as {
          POST: (path: string, init: object) => Promise<{ response: Response }>;
        }
      ).POST('/v1/user-vocabularies/bulk-delete', { body: { ids: ['w1'] } });
    expect((await post()).response.status).toBe(200);
    expect(seen).toEqual(['POST old {"ids":["w1"]}', 'POST new {"ids":["w1"]}']);
    await expect(forceRefreshSession()).resolves.toEqual(expect.any(String));
    expect(idp.tokenForms).toHaveLength(2);
  });

  it('lets the 401 stand when the refresh fails, signed out', async () => {
    await signIn();
    serviceAcceptingNewestToken();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    idp.tokenStatus = 400;
    const { response, error } = await apiClient.GET('/v1/user-vocabularies/stats');
    expect(response.status).toBe(401);
    expect(error).toMatchObject({ errorCode: 'common.unauthorized' });
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });
});

describe('logout', () => {
  it.each([
    { name: 'with an id token', idToken: 'id-1', hint: 'id-1' },
    { name: 'without an id token', idToken: undefined, hint: null },
  ])('revokes, ends the session on the desktop $name, and signs out', async ({ idToken, hint }) => {
    bridge = installFakeHostBridge({
      commands: { 'plugin:shell|open': () => null },
    });
    await signIn({ idToken });
    await logout();
    expect(Object.fromEntries(idp.revocationForms[0]!)).toEqual({
      token: 'refresh-0',
      client_id: 'korvel-mobile',
    });
    const opened = new URL(String(bridge.calls[0]?.args?.path));
    expect(`${opened.origin}${opened.pathname}`).toBe(endpoints.endSession);
    expect(opened.searchParams.get('client_id')).toBe('korvel-mobile');
    expect(opened.searchParams.get('id_token_hint')).toBe(hint);
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(await getTokens()).toBeNull();
  });

  it('signs out locally when revocation and the end-session page fail', async () => {
    bridge = installFakeHostBridge();
    await signIn();
    vi.spyOn(window, 'open').mockReturnValue(null);
    idp.revocationStatus = 503;
    await logout();
    expect(idp.revocationForms).toHaveLength(1);
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(await getTokens()).toBeNull();
  });

  it('signs out locally when the identity server cannot be reached', async () => {
    await signIn();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))),
    );
    await logout();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });
});
