// Renewing this window's session when the service answers 401.
import { useAuthStore } from './auth-store';
import { discoverIdentityServer, requestRefresh } from './identity-server';
import { getTokens, type AuthTokens } from './token-storage';
import { withExclusiveLock } from '../queues/exclusive-lock';

// Both windows keep one stored session and a refresh token works once: the service ends a
// sign-in whose spent refresh token comes back. Refreshes therefore run one at a time across
// the windows, and one that waited adopts what the one before it stored.
const SESSION_REFRESH_LOCK = 'korvel-session-refresh';

async function storedTokensQuietly(): Promise<AuthTokens | null> {
  try {
    return await getTokens();
  } catch {
    return null;
  }
}

/**
 * The other window may have refreshed since this one last read the storage; its tokens are
 * then newer than this window's copy, and the refresh token held here may already be spent.
 * Adopts them and gives their access token, or null when there is nothing newer to adopt.
 */
async function adoptNewerStoredSession(heldAccessToken: string | null): Promise<string | null> {
  const stored = await storedTokensQuietly();
  if (!stored || stored.accessToken === heldAccessToken) return null;
  try {
    await useAuthStore.getState().setSession(stored);
    return stored.accessToken;
  } catch {
    return null;
  }
}

/**
 * Renews the session with the refresh token and gives the new access token. Without a refresh
 * token it gives null and changes nothing; when the renewal fails the learner is signed out.
 * When another refresh (of this window or the other) stored a newer session while this one
 * waited, that session is adopted instead of spending its refresh token again.
 */
export function refreshTokens(): Promise<string | null> {
  const wanting = useAuthStore.getState().accessToken;
  return withExclusiveLock(SESSION_REFRESH_LOCK, () => renewSession(wanting));
}

async function renewSession(wanting: string | null): Promise<string | null> {
  const { refreshToken } = useAuthStore.getState();
  if (!refreshToken) return null;
  const adopted = await adoptNewerStoredSession(wanting);
  if (adopted) return adopted;
  const held = useAuthStore.getState().refreshToken ?? refreshToken;
  try {
    const server = await discoverIdentityServer();
    const renewed = await requestRefresh(server, held);
    // A server that does not rotate refresh tokens answers without one: the old one stays good.
    const tokens: AuthTokens = {
      ...renewed,
      refreshToken: renewed.refreshToken ?? held,
    };
    await useAuthStore.getState().setSession(tokens);
    return tokens.accessToken;
  } catch (error) {
    console.warn('[auth] session refresh failed - signing out', error);
    await useAuthStore.getState().clearSession();
    return null;
  }
}

let running: Promise<string | null> | null = null;

/**
 * The one refresh of this window: callers that arrive while a refresh runs share its result;
 * once it settles the next caller starts a new one.
 */
export function forceRefreshSession(): Promise<string | null> {
  if (!running) {
    running = refreshTokens().finally(() => {
      running = null;
    });
  }
  return running;
}
