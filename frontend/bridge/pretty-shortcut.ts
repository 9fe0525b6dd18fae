const MODIFIER_SYMBOLS: ReadonlyMap<string, string> = new Map([
  ['cmdorctrl', '\u2318'],
  ['cmd', '\u2318'],
  ['command', '\u2318'],
  ['super', '\u2318'],
  ['ctrl', '\u2303'],
  ['control', '\u2303'],
  ['alt', '\u2325'],
  ['option', '\u2325'],
  ['shift', '\u21e7'],
]);

/**
 * The display form of an accelerator: modifiers become symbols, every other part is
 * upper-cased (full Unicode rules, surrounding blanks kept), parts joined with nothing
 * between them. "CmdOrCtrl+Shift+V" shows as "⌘⇧V".
 */
export function prettyShortcut(accelerator: string): string {
  return accelerator
    .split('+')
    .map((part) => MODIFIER_SYMBOLS.get(part.trim().toLowerCase()) ?? part.toUpperCase())
    .join('');
}
