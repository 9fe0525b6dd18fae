import { describe, expect, it } from 'vitest';
import { prettyShortcut } from './pretty-shortcut';

describe('prettyShortcut', () => {
  it.each([
    ['CmdOrCtrl+Shift+V', '⌘⇧V'],
    ['cmdorctrl+SHIFT+v', '⌘⇧V'],
    ['CMDORCTRL+shift+V', '⌘⇧V'],
    ['Alt+F4', '⌥F4'],
    ['Shift+CmdOrCtrl+K', '⇧⌘K'],
    ['Command+Option+Control+Super+Cmd+Ctrl+k', '⌘⌥⌃⌘⌘⌃K'],
    // Blanks around a keyword are ignored; blanks around a key name are kept.
    ['Ctrl + Alt + f5', '⌃⌥ F5'],
    // Every piece of the split counts, empty ones included.
    ['Ctrl++', '⌃'],
    ['', ''],
    // Full Unicode upper-casing, where the tray's form changes only a to z.
    ['Alt+é', '⌥É'],
    ['Ctrl+ß', '⌃SS'],
    // Names of the plain object's own members are ordinary keys.
    ['Ctrl+constructor', '⌃CONSTRUCTOR'],
    ['Alt+__proto__', '⌥__PROTO__'],
  ])('%s shows as %s', (accelerator, shown) => {
    expect(prettyShortcut(accelerator)).toBe(shown);
  });
});
