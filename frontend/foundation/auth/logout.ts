// Signing out: the refresh token is revoked, the identity server's own session is ended on its
// end-session page, and the tokens are removed. Only the last step must succeed.
import { openExternalUrl } from '../../bridge/external-links';
import { authConfig, isNativeShell } from './auth-config';
import { useAuthStore } from './auth-store';
import { openBrowserAuthWindow } from './browser-auth-window';
import { discoverIdentityServer, endSessionUrl, revokeToken } from './identity-server';
import { getTokens } from './token-storage';

async function storedIdToken(): Promise<string | undefined> {
  try {
    return (await getTokens())?.idToken;
  } catch {
    return undefined;
  }
}

/**
 * Shows the identity server's end-session page: on the desktop in the default browser, where
 * the learner signed in; in a plain browser in a window of its own, waited for until it comes
 * back to the redirect address or is closed.
 */
async function openEndSessionPage(url: string): Promise<void> {
  if (isNativeShell()) await openExternalUrl(url);
  else await openBrowserAuthWindow(url, authConfig.redirectUri);
}

export async function logout(): Promise<void> {
  const { refreshToken } = useAuthStore.getState();
  const idToken = await storedIdToken();
  try {
    const server = await discoverIdentityServer();
    if (refreshToken) await revokeToken(server, refreshToken).catch(() => undefined);
    const endSession = endSessionUrl(server, idToken);
    if (endSession) await openEndSessionPage(endSession);
  } catch (error) {
    console.warn('[auth] ending the session at the identity server failed', error);
  }
  await useAuthStore.getState().clearSession();
}
