import { describe, expect, it } from 'vitest';
import { browserIcon, isCompletePairingCode } from './capture-key-look';

describe('pairing codes', () => {
  it.each([
    ['ABCDE', false],
    ['AB-CDE', false],
    ['ABC-DEF', true],
    ['abcdef', true],
    ['  AB 3 D-5 F ', true],
    ['A·B·C·D·E', false],
    ['', false],
  ])('%j is complete: %s', (code, complete) => {
    expect(isCompletePairingCode(code)).toBe(complete);
  });
});

describe('browser icons', () => {
  it.each([
    ['Safari on macOS', 'safari'],
    ['Microsoft Edge (Chrome engine)', 'edge'],
    ['Firefox 128', 'firefox-browser'],
    ['Google Chrome', 'chrome'],
    ['Browser extension', 'window-maximize'],
  ])('%s shows %s', (label, icon) => {
    expect(browserIcon(label).name).toBe(icon);
  });
});
