// The session's tokens and the sign-in in progress, kept in the web view's local storage so
// both windows and every later start share them. Outside a web engine (no local storage)
// writes do nothing and reads give nothing.

export interface AuthTokens {
  accessToken: string;
  refreshToken?: string;
  idToken?: string;
  /** Milliseconds since the epoch. */
  expiresAt?: number;
}

export interface PendingAuth {
  codeVerifier: string;
  startedAt: number;
}

export const TOKEN_KEYS = {
  accessToken: 'korvel_access_token',
  refreshToken: 'korvel_refresh_token',
  idToken: 'korvel_id_token',
  expiresAt: 'korvel_expires_at',
} as const;

export const PENDING_AUTH_KEY = 'korvel_pending_auth';

/** How long a started sign-in may take before its verifier is dropped. */
const PENDING_AUTH_LIFETIME_MS = 30 * 60 * 1000;

function storage(): Storage | null {
  return typeof localStorage === 'undefined' ? null : localStorage;
}

function writeOrRemove(key: string, value: string | undefined): void {
  if (value === undefined) storage()?.removeItem(key);
  else storage()?.setItem(key, value);
}

/** Stores the tokens; an optional part that is absent removes what was stored for it. */
export async function setTokens(tokens: AuthTokens): Promise<void> {
  storage()?.setItem(TOKEN_KEYS.accessToken, tokens.accessToken);
  writeOrRemove(TOKEN_KEYS.refreshToken, tokens.refreshToken);
  writeOrRemove(TOKEN_KEYS.idToken, tokens.idToken);
  writeOrRemove(TOKEN_KEYS.expiresAt, tokens.expiresAt?.toString());
}

/** The stored tokens, or null when no access token is stored. Rejects when storage is unreadable. */
export async function getTokens(): Promise<AuthTokens | null> {
  const store = storage();
  const accessToken = store?.getItem(TOKEN_KEYS.accessToken);
  if (!store || !accessToken) return null;
  const tokens: AuthTokens = { accessToken };
  const refreshToken = store.getItem(TOKEN_KEYS.refreshToken);
  const idToken = store.getItem(TOKEN_KEYS.idToken);
  const expiresAt = Number.parseInt(store.getItem(TOKEN_KEYS.expiresAt) ?? '', 10);
  if (refreshToken) tokens.refreshToken = refreshToken;
  if (idToken) tokens.idToken = idToken;
  if (Number.isFinite(expiresAt)) tokens.expiresAt = expiresAt;
  return tokens;
}

export async function clearTokens(): Promise<void> {
  for (const key of Object.values(TOKEN_KEYS)) storage()?.removeItem(key);
}

/** Remembers the PKCE verifier of the sign-in that starts now. */
export async function setPendingAuth(codeVerifier: string): Promise<void> {
  const pending: PendingAuth = { codeVerifier, startedAt: Date.now() };
  storage()?.setItem(PENDING_AUTH_KEY, JSON.stringify(pending));
}

/**
 * The sign-in in progress, when one was stored less than 30 minutes ago. An older record is
 * removed; text that does not parse is left alone and gives null.
 */
export async function getPendingAuth(): Promise<PendingAuth | null> {
  const text = storage()?.getItem(PENDING_AUTH_KEY);
  if (!text) return null;
  let pending: Partial<PendingAuth>;
  try {
    pending = JSON.parse(text) as Partial<PendingAuth>;
  } catch {
    return null;
  }
  if (typeof pending !== 'object' || pending === null) return null;
  const { codeVerifier, startedAt } = pending;
  if (typeof codeVerifier !== 'string' || !codeVerifier) return null;
  if (typeof startedAt !== 'number' || Date.now() - startedAt >= PENDING_AUTH_LIFETIME_MS) {
    await clearPendingAuth();
    return null;
  }
  return { codeVerifier, startedAt };
}

export async function clearPendingAuth(): Promise<void> {
  storage()?.removeItem(PENDING_AUTH_KEY);
}
