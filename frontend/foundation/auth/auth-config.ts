// Where and as whom the program signs in, and which kind of shell the page runs in.
import { isDesktopShell } from '../../bridge/desktop-shell';
import { AUTH_ISSUER } from '../config';
import { routeTo } from '../navigation/addresses';

/** The page runs inside the desktop host (either window). */
export function isNativeShell(): boolean {
  return isDesktopShell();
}

/** The desktop host on a system whose user agent names macOS. */
export function isMacNativeShell(): boolean {
  if (!isNativeShell() || typeof navigator === 'undefined') return false;
  return /Macintosh|Mac OS X/i.test(navigator.userAgent ?? '');
}

/** The link the desktop host receives back from the system browser. */
const DESKTOP_REDIRECT_URI = 'korvel://callback';

/** The address the identity server sends a plain browser back to: the page's own callback path. */
function browserRedirectUri(): string {
  const origin = typeof location === 'undefined' ? '' : location.origin;
  return `${origin}${routeTo.callback()}`;
}

export interface AuthConfig {
  issuer: string;
  clientId: string;
  scopes: readonly string[];
  readonly redirectUri: string;
}

export const authConfig: AuthConfig = {
  issuer: AUTH_ISSUER,
  // A public client: PKCE instead of a secret.
  clientId: 'korvel-mobile',
  scopes: ['openid', 'profile', 'email', 'offline_access'],
  // The bridge is there from the page's start, so this reads the same at every access.
  get redirectUri() {
    return isNativeShell() ? DESKTOP_REDIRECT_URI : browserRedirectUri();
  },
};
