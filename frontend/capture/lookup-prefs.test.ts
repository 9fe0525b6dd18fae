import { describe, expect, it } from 'vitest';
import { PANEL_GLASS, SHEET_GLASS, withGlassAlpha } from '../foundation/design-system';
import { resolveLookupGlass } from './glass';
import { resolveLookupSections } from './lookup-sections';
import { createPanelResizeMemory } from './panel-resize';

describe('resolveLookupSections', () => {
  it.each([
    ['the preference in the fixed order', ['formality', 'definition'], ['definition', 'formality']],
    ['unknown keys are dropped', ['examples', 'jokes'], ['examples']],
    ['no preference gives the default three', undefined, ['definition', 'translation', 'examples']],
    ['an empty preference gives the default three', [], ['definition', 'translation', 'examples']],
  ])('%s', (_case, preference, expected) => {
    expect(resolveLookupSections(preference)).toEqual(expected);
  });
});

describe('resolveLookupGlass', () => {
  it.each([
    ['the light scheme is always solid', 'panel', 'light', 'vibrant', PANEL_GLASS.solid],
    ['the dark scheme follows the preference', 'panel', 'dark', 'vibrant', PANEL_GLASS.vibrant],
    ['sheets have their own presets', 'sheet', 'dark', 'clear', SHEET_GLASS.clear],
    ['no preference is solid', 'sheet', 'dark', undefined, SHEET_GLASS.solid],
    ['an unknown preference is solid', 'panel', 'dark', 'misty', PANEL_GLASS.solid],
  ] as const)('%s', (_case, kind, scheme, preference, expected) => {
    expect(resolveLookupGlass(kind, scheme, preference)).toBe(expected);
  });
});

describe('withGlassAlpha', () => {
  it.each([
    ['#1a2b3c', 0.42, '#1a2b3c6b'],
    [' #1A2B3C ', 1, '#1A2B3Cff'],
    ['#000000', 0, '#00000000'],
    ['rgba(0,0,0,1)', 0.5, 'rgba(0,0,0,1)'],
    ['#abc', 0.5, '#abc'],
  ])('%s at %s gives %s', (color, alpha, expected) => {
    expect(withGlassAlpha(color, alpha)).toBe(expected);
  });
});

describe('createPanelResizeMemory', () => {
  it('grows with the content past the slack, shrinks with it at once, and starts again for a new text', () => {
    const resize = createPanelResizeMemory();
    const sent = [
      resize('a', 300),
      resize('a', 305),
      resize('a', 308),
      resize('a', 320),
      // Back from a look-up to the shorter picker: the window follows it down.
      resize('a', 164),
      resize('a', 164),
      resize('a', 170),
      resize('a', 163),
      resize('b', 200),
      resize('a', 150),
    ];
    expect(sent).toEqual([302, null, null, 322, 166, null, null, 165, 202, 152]);
  });
});
