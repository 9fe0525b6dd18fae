// The plain browser's sign-in window: the identity server's page opens in a window of its own,
// which comes back to the page's callback address, hands that address to this page and closes.
import { authConfig } from './auth-config';

const RETURN_MESSAGE = 'korvel-auth-return';

// A window the learner closes sends nothing; its closing is noticed within this time.
const CLOSED_CHECK_MS = 1000;

export interface BrowserAuthResult {
  /** False when no window could be opened (a popup blocker). */
  opened: boolean;
  /** The address the window came back to, or null when it was closed before. */
  address: string | null;
}

/** Opens `url` in a new window and waits until it comes back to `redirectUri` or is closed. */
export function openBrowserAuthWindow(url: string, redirectUri: string): Promise<BrowserAuthResult> {
  let popup: Window | null = null;
  try {
    popup = window.open(url, 'korvel-auth', 'popup,width=520,height=720');
  } catch {
    popup = null;
  }
  if (!popup) return Promise.resolve({ opened: false, address: null });
  const authWindow = popup;

  return new Promise((resolve) => {
    const finish = (address: string | null) => {
      window.removeEventListener('message', onMessage);
      clearInterval(closedCheck);
      resolve({ opened: true, address });
    };
    const onMessage = (event: MessageEvent) => {
      if (event.origin !== location.origin || event.source !== authWindow) return;
      const data = event.data as { type?: unknown; url?: unknown } | null;
      if (data?.type !== RETURN_MESSAGE || typeof data.url !== 'string') return;
      if (data.url.startsWith(redirectUri)) finish(data.url);
    };
    window.addEventListener('message', onMessage);
    const closedCheck = setInterval(() => {
      if (authWindow.closed) finish(null);
    }, CLOSED_CHECK_MS);
  });
}

/**
 * In a page that was opened as a browser sign-in window and has come back to the callback
 * address: hands the address to the page that opened it and closes. True when it did. In the
 * desktop windows the callback is a link, never a page address, so this does nothing there.
 */
export function returnToOpener(redirectUri = authConfig.redirectUri): boolean {
  if (typeof window === 'undefined' || typeof location === 'undefined') return false;
  const opener = window.opener as Window | null;
  if (!opener || opener === window || !location.href.startsWith(redirectUri)) return false;
  try {
    opener.postMessage({ type: RETURN_MESSAGE, url: location.href }, location.origin);
  } catch {
    return false;
  }
  window.close();
  return true;
}
