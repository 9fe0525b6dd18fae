import { openWithShell } from './host-commands';

const WEB_ADDRESS = /^https?:\/\//i;

/**
 * Opens a web address outside the program: the desktop's default browser through the host's
 * shell opener, or the web engine's own new browsing context when there is no host or the
 * opener failed. Anything but an http(s) address is ignored. Never rejects.
 */
export async function openExternalUrl(url: string): Promise<void> {
  const address = String(url).trim();
  if (!WEB_ADDRESS.test(address)) return;
  if (await openWithShell(address)) return;
  try {
    window.open(address, '_blank', 'noopener');
  } catch {
    // Nothing else can open it.
  }
}
