import { openWithShell } from './host-commands';

const WEB_ADDRESS = /^(https?):\/\//i;

/**
 * Opens a web address outside the program: the desktop's default browser through the host's
 * shell opener, or the web engine's own new browsing context when there is no host or the
 * opener failed. Anything but an http(s) address is ignored. Never rejects.
 */
export async function openExternalUrl(url: string): Promise<void> {
  const trimmed = String(url).trim();
  const scheme = WEB_ADDRESS.exec(trimmed)?.[1];
  if (!scheme) return;
  // Schemes ignore letter case, but the shell opener accepts only lower-case ones; the
  // address stays the same one.
  const address = scheme.toLowerCase() + trimmed.slice(scheme.length);
  if (await openWithShell(address)) return;
  try {
    window.open(address, '_blank', 'noopener');
  } catch {
    // Nothing else can open it.
  }
}
