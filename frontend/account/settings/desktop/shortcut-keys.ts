// How one key press reads while the capture shortcut is being recorded.

/** What the recorder does with a key press. */
export type ShortcutKeyOutcome =
  | { kind: 'cancel' }
  /** Not a shortcut (yet): the press goes on to the page and recording goes on. */
  | { kind: 'ignore' }
  | { kind: 'accept'; accelerator: string };

/** The parts of a key event the recorder reads. */
export type ShortcutKeyEvent = Pick<
  KeyboardEvent,
  'key' | 'code' | 'metaKey' | 'ctrlKey' | 'altKey' | 'shiftKey' | 'isComposing'
>;

const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper']);
// Keys that are not a key of their own: a dead key waiting for the next one, text being
// composed by an input method, a key the engine could not name.
const UNFINISHED_KEYS = new Set(['Dead', 'Process', 'Unidentified', 'Compose']);

/**
 * The key's part of the accelerator. Letters and digits come from the physical key, so the
 * keyboard layout and Shift do not change them (Shift+1 is "1", not "!"); other single
 * characters are upper-cased; named keys keep the engine's name.
 */
function keyName({ key, code }: Pick<KeyboardEvent, 'key' | 'code'>): string {
  const letterOrDigit = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code);
  if (letterOrDigit) return letterOrDigit[1] ?? letterOrDigit[2]!;
  if (key === ' ') return 'Space';
  // "+" joins the parts of an accelerator, so the key itself is spelt out.
  if (key === '+') return 'Plus';
  return [...key].length === 1 ? key.toUpperCase() : key;
}

/**
 * Reads a key press during recording. On Linux the Meta modifier is the Super key, which the
 * shortcut service takes as "Super" (CmdOrCtrl would register Control there); elsewhere it
 * is "CmdOrCtrl" and a Control held with it is dropped.
 */
export function readShortcutKey(event: ShortcutKeyEvent, { linux }: { linux: boolean }): ShortcutKeyOutcome {
  if (event.isComposing || UNFINISHED_KEYS.has(event.key)) return { kind: 'ignore' };
  if (event.key === 'Escape') return { kind: 'cancel' };
  if (MODIFIER_KEYS.has(event.key)) return { kind: 'ignore' };
  if (!event.metaKey && !event.ctrlKey && !event.altKey) return { kind: 'ignore' };
  const parts: string[] = [];
  if (event.metaKey) parts.push(linux ? 'Super' : 'CmdOrCtrl');
  if (event.ctrlKey && (linux || !event.metaKey)) parts.push('Ctrl');
  if (event.altKey) parts.push('Alt');
  if (event.shiftKey) parts.push('Shift');
  parts.push(keyName(event));
  return { kind: 'accept', accelerator: parts.join('+') };
}
