// This window's copy of the session. The stored tokens are shared with the other window; the
// copy here changes only through its own hydration, sign-in, refresh and sign-out.
import { create } from 'zustand';
import { createRefreshStep, setAccessTokenProvider, setAuthRefreshMiddleware } from '../api/api-client';
import { userFromAccessToken, type AuthUser } from './auth-user';
import { returnToOpener } from './browser-auth-window';
import { clearTokens, getTokens, setTokens, type AuthTokens } from './token-storage';

export interface AuthState {
  /** True until the first hydration or session change. */
  isLoading: boolean;
  isAuthenticated: boolean;
  user: AuthUser | null;
  accessToken: string | null;
  refreshToken: string | null;
  expiresAt: number | null;
  /** Adopts the stored session (or none). */
  hydrate(): Promise<void>;
  /** Stores the tokens, then holds them as this window's session. */
  setSession(tokens: AuthTokens): Promise<void>;
  /** Removes the stored tokens, then signs this window out. */
  clearSession(): Promise<void>;
}

const signedOut = {
  isLoading: false,
  isAuthenticated: false,
  user: null,
  accessToken: null,
  refreshToken: null,
  expiresAt: null,
} as const;

function signedIn(tokens: AuthTokens, user: AuthUser) {
  return {
    isLoading: false,
    isAuthenticated: true,
    user,
    accessToken: tokens.accessToken,
    refreshToken: tokens.refreshToken ?? null,
    expiresAt: tokens.expiresAt ?? null,
  };
}

export const useAuthStore = create<AuthState>()((set) => ({
  ...signedOut,
  isLoading: true,

  async hydrate() {
    let tokens: AuthTokens | null = null;
    try {
      tokens = await getTokens();
    } catch (error) {
      console.warn('[auth] token storage unreadable - continuing signed out', error);
    }
    let user: AuthUser | null = null;
    try {
      if (tokens) user = userFromAccessToken(tokens.accessToken);
    } catch (error) {
      // A token whose claims cannot be read is no session.
      console.warn('[auth] stored access token unreadable - continuing signed out', error);
    }
    set(tokens && user ? signedIn(tokens, user) : signedOut);
  },

  async setSession(tokens) {
    // Read the claims first: a token that cannot describe the learner is never stored.
    const user = userFromAccessToken(tokens.accessToken);
    await setTokens(tokens);
    set(signedIn(tokens, user));
  },

  async clearSession() {
    try {
      await clearTokens();
    } finally {
      // Signing out in memory never depends on the storage.
      set(signedOut);
    }
  },
}));

/**
 * The response step of the shared client: a 401 waits for this window's one shared refresh and
 * repeats the request once with the new token. The refresh code, with the OpenID Connect
 * client, loads on the first 401.
 */
const authRefreshMiddleware = createRefreshStep(async () => {
  const { forceRefreshSession } = await import('./session-refresh');
  return forceRefreshSession();
});

setAccessTokenProvider(() => useAuthStore.getState().accessToken);
setAuthRefreshMiddleware(authRefreshMiddleware);

// A page that was opened as a browser sign-in window and has come back to the callback address
// gives that address to its opener and closes. This module loads with every page, whatever
// its route.
returnToOpener();
