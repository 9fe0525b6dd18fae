// How a typed pairing code and a connected browser are judged and shown.

/** A code is complete with at least six letters or digits; separators do not count. */
export function isCompletePairingCode(text: string): boolean {
  return (text.match(/[\p{L}\p{N}]/gu)?.length ?? 0) >= 6;
}

/** The icon of a browser named by its label: the first match wins, so "Edge (Chrome)" is Edge. */
export function browserIcon(label: string): { family: 'brands' | 'solid'; name: string } {
  const name = label.toLowerCase();
  if (name.includes('safari')) return { family: 'brands', name: 'safari' };
  if (name.includes('edge')) return { family: 'brands', name: 'edge' };
  if (name.includes('firefox')) return { family: 'brands', name: 'firefox-browser' };
  if (name.includes('chrome')) return { family: 'brands', name: 'chrome' };
  return { family: 'solid', name: 'window-maximize' };
}
