// Starting a sign-in and completing it with the answer that comes back, apart from the screens
// that offer it.
import { openExternalUrl } from '../../bridge/external-links';
import { startWebAuth } from '../../bridge/host-commands';
import { isMacNativeShell, isNativeShell } from './auth-config';
import { useAuthStore } from './auth-store';
import {
  isAnswerAddress,
  parseAuthAnswer,
  type AuthAnswer,
  type AuthFailure,
  type AuthorizationRequest,
} from './authorization-request';
import { openBrowserAuthWindow } from './browser-auth-window';
import { exchangeCode, type IdentityServer } from './identity-server';
import { clearPendingAuth, getPendingAuth, setPendingAuth } from './token-storage';

const SIGN_IN_NOT_COMPLETED: AuthFailure = {
  code: 'sign_in_not_completed',
  message: 'Sign-in could not be completed. Please try again.',
};

export type SignInError = AuthFailure | Error;

/**
 * Opens the identity server's page for `url`. On the desktop the answer comes back later as a
 * link; in a plain browser (and the macOS shell) it is given here, or null when the learner
 * closed the window or none could be opened.
 */
export async function startSignIn(request: AuthorizationRequest, url: string): Promise<AuthAnswer | null> {
  // Stored before the window opens, and without waiting first, so a popup blocker still sees
  // the learner's click.
  const stored = setPendingAuth(request.codeVerifier);
  let address: string | null = null;
  if (isMacNativeShell()) {
    await stored;
    address = await startWebAuth(url);
  } else if (isNativeShell()) {
    await stored;
    await openExternalUrl(url);
  } else {
    const opening = openBrowserAuthWindow(url, request.redirectUri);
    await stored;
    address = (await opening).address;
  }
  return isAnswerAddress(request, address) ? parseAuthAnswer(request, address) : null;
}

/**
 * Completes a sign-in with its answer: exchanges the code and stores the session. Gives the
 * failure to show, or null when the learner is signed in.
 */
export async function completeSignIn(
  answer: AuthAnswer,
  server: IdentityServer,
  request: AuthorizationRequest,
): Promise<SignInError | null> {
  if (answer.type === 'error') return answer.error;
  try {
    const pending = await getPendingAuth();
    const codeVerifier = pending?.codeVerifier ?? request.codeVerifier;
    if (!codeVerifier) return SIGN_IN_NOT_COMPLETED;
    const tokens = await exchangeCode(server, answer.params, request.redirectUri, codeVerifier);
    await useAuthStore.getState().setSession(tokens);
    return null;
  } catch (error) {
    return error instanceof Error ? error : new Error(String(error));
  } finally {
    await clearPendingAuth().catch(() => undefined);
  }
}
