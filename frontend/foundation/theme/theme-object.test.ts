import { describe, expect, it } from 'vitest';
import { luminanceOf, shade, withAlpha } from './color-math';
import { PALETTE_KEYS, type ColorTokens } from './palette-types';
import { MIN_ACCENT_CYCLE_LENGTH, PALETTES, resolvePalette } from './palettes';
import { buildTheme } from './theme-object';

const TOKENS: (keyof ColorTokens)[] = [
  'background',
  'backgroundRaised',
  'backgroundSunken',
  'ink',
  'inkMuted',
  'inkFaint',
  'inkInverse',
  'border',
  'borderFaint',
  'shadow',
  'positive',
  'warning',
  'danger',
];
const HEX = /^#[0-9A-F]{6}$/;
const RGBA = /^rgba\(\d{1,3}, \d{1,3}, \d{1,3}, (0|1|0\.\d+)\)$/;
const COLOR = new RegExp(`${HEX.source}|${RGBA.source}`);
const SCHEMES = PALETTE_KEYS.flatMap((key) =>
  (['dark', 'light'] as const).map((scheme) => ({ key, scheme })),
);

describe('palettes', () => {
  it('are the ten keys, each under its own key', () => {
    expect(Object.keys(PALETTES)).toEqual([...PALETTE_KEYS]);
    for (const key of PALETTE_KEYS) expect(PALETTES[key].key).toBe(key);
  });

  it.each(SCHEMES)('$key $scheme has every token as a CSS colour and enough accents', ({ key, scheme }) => {
    const colors = PALETTES[key][scheme];
    expect(Object.keys(colors).sort()).toEqual([...TOKENS, 'accents'].sort());
    for (const token of TOKENS) {
      // The tables write one colour in lower case: americana's dark shadow.
      const exception = key === 'americana' && scheme === 'dark' && token === 'shadow';
      expect(colors[token], token).toMatch(exception ? /^#0d0d0d$/ : COLOR);
    }
    expect(colors.accents.length).toBeGreaterThanOrEqual(MIN_ACCENT_CYCLE_LENGTH);
    expect(colors.accents.length).toBe(key === 'americana' ? 15 : 13);
    for (const accent of colors.accents) {
      expect(accent.fill).toMatch(HEX);
      expect(accent.ink).toMatch(HEX);
    }
  });

  it.each(SCHEMES)('$key $scheme draws its muted tones from one base colour', ({ key, scheme }) => {
    const colors = PALETTES[key][scheme];
    const base = (color: string) => /^rgba\((\d+, \d+, \d+),/.exec(color)?.[1];
    const bases = new Set([colors.inkMuted, colors.inkFaint, colors.border, colors.borderFaint].map(base));
    expect(bases.size).toBe(1);
    if (scheme === 'dark') {
      const [r, g, b] = [1, 3, 5].map((i) => Number.parseInt(colors.ink.slice(i, i + 2), 16));
      expect([...bases][0]).toBe(`${r}, ${g}, ${b}`);
    } else {
      expect(base(colors.shadow)).toBe([...bases][0]);
    }
  });

  it('gives the default palette for an unknown key', () => {
    expect(resolvePalette('neon')).toBe(PALETTES.default);
    expect(resolvePalette('damson')).toBe(PALETTES.damson);
  });
});

describe('colour functions', () => {
  it.each([
    { input: '#FFFFFF', expected: 1 },
    { input: ' #000000 ', expected: 0 },
    { input: '#808080', expected: 128 / 255 },
    { input: 'FFFFFF', expected: 1 },
    { input: '#FFF', expected: 0 },
    { input: '#GGGGGG', expected: 0 },
    { input: 'rgba(238, 232, 206, 0.65)', expected: 0 },
  ])('luminanceOf $input', ({ input, expected }) => {
    expect(luminanceOf(input)).toBeCloseTo(expected, 6);
  });

  it.each([
    { hex: '#FFFFFF', alpha: 1.5, expected: '#FFFFFFff' },
    { hex: '#1A1A1A', alpha: 0.5, expected: '#1A1A1A80' },
    { hex: '#1A1A1A', alpha: -1, expected: '#1A1A1A00' },
    {
      hex: 'rgba(26, 26, 26, 0.3)',
      alpha: 0.5,
      expected: 'rgba(26, 26, 26, 0.3)',
    },
  ])('withAlpha $hex $alpha', ({ hex, alpha, expected }) => {
    expect(withAlpha(hex, alpha)).toBe(expected);
  });

  it.each([
    { hex: '#808080', factor: 0.5, expected: '#404040' },
    { hex: '#C0C0C0', factor: 2, expected: '#ffffff' },
    { hex: '#1A1A1A', factor: 0.62, expected: '#101010' },
    { hex: 'transparent', factor: 0.5, expected: 'transparent' },
  ])('shade $hex by $factor', ({ hex, factor, expected }) => {
    expect(shade(hex, factor).toLowerCase()).toBe(expected);
  });
});

describe('theme object', () => {
  it('keeps the asked palette key while drawing an unknown one with the default colours', () => {
    const theme = buildTheme('neon', 'light');
    expect(theme.palette).toBe('neon');
    expect(theme.colors.background).toBe(PALETTES.default.light.background);
    expect(theme.fonts.base).toBe('Courier New');
  });

  it('wraps accent indices both ways', () => {
    const defaultTheme = buildTheme('default', 'dark');
    const americana = buildTheme('americana', 'dark');
    expect(defaultTheme.accentAt(-1)).toBe(defaultTheme.accents[12]);
    expect(defaultTheme.accentAt(13)).toBe(defaultTheme.accents[0]);
    expect(americana.accentAt(13)).toBe(americana.accents[13]);
    expect(americana.accentAt(-16)).toBe(americana.accents[14]);
  });

  it('picks the ink that reads on a ground', () => {
    const theme = buildTheme('default', 'dark');
    // #EEE8CE is the lighter of ink and inverse ink in this scheme.
    expect(theme.inkOn('#808080')).toBe('#EEE8CE');
    expect(theme.inkOn('#E0E0E0')).toBe('#1A1A1A');
    expect(buildTheme('default', 'light').inkOn('#E0E0E0')).toBe('#5A5850');
  });

  it('keeps colours that read on the ground and darkens those that do not', () => {
    const theme = buildTheme('default', 'light');
    expect(theme.onGround('#923430')).toBe('#923430');
    // A pale accent on the pale ground is mixed toward ink until its contrast is 3.
    const mixed = theme.onGround('#D6A251');
    expect(mixed).toMatch(/^#[0-9a-f]{6}$/);
    expect(luminanceOf(mixed)).toBeLessThan(luminanceOf('#D6A251'));
    expect(theme.onGround('#D6A251')).toBe(mixed);
    expect(theme.onGround('rgba(1, 2, 3, 0.5)')).toBe('rgba(1, 2, 3, 0.5)');
    // The ground itself first reaches a contrast of 3 at the fifth step (0.75 toward ink).
    expect(theme.onGround('#EEE8CE')).toBe('#7f7c70');
  });

  it('fills coloured cards in the dark scheme and outlines them in the light one', () => {
    const dark = buildTheme('default', 'dark');
    expect(dark.cardTone('#A4B7B4')).toEqual({
      surface: { backgroundColor: '#A4B7B4' },
      textColor: '#1A1A1A',
    });
    expect(dark.cardTone('#A4B7B4', '#FF0000').textColor).toBe('#FF0000');

    const light = buildTheme('default', 'light');
    expect(light.cardTone(' #eee8ce ')).toEqual({
      surface: {
        backgroundColor: '#EEE8CE',
        borderWidth: 1,
        borderColor: light.colors.inkFaint,
      },
      textColor: light.colors.ink,
    });
    const pale = light.cardTone('#D6A251', '#FF0000');
    expect(pale.textColor).toBe(light.onGround('#D6A251'));
    expect(pale.surface).toEqual({
      backgroundColor: '#EEE8CE',
      borderWidth: 1,
      borderColor: pale.textColor,
    });
  });

  it('sinks a pressed card onto its shadow', () => {
    const theme = buildTheme('garnet', 'dark');
    expect(theme.cardSurface()).toEqual({
      backgroundColor: '#24201D',
      borderWidth: 0.2,
      borderColor: 'rgba(217, 212, 200, 0.3)',
      shadowColor: '#100E0C',
      shadowOpacity: 0.9,
      shadowRadius: 0,
      shadowOffset: { width: 0, height: 5 },
      elevation: 0,
      transform: [{ translateY: 0 }],
    });
    const pressed = theme.cardSurface(3, true);
    expect(pressed.shadowColor).toBeUndefined();
    expect(pressed.transform).toEqual([{ translateY: 3 }]);
    expect(theme.cardSurface(0).shadowColor).toBeUndefined();
  });

  it.each([
    {
      scheme: 'dark' as const,
      plate: ['#EEE8CE', '#1A1A1A', '#EEE8CE'],
      emboss: 'rgba(238, 232, 206, 0.65)',
      engrave: ['#0D0D0D', -1],
    },
    {
      scheme: 'light' as const,
      plate: ['#EEE8CE', '#5A5850', 'rgba(26, 26, 26, 0.26)'],
      emboss: 'rgba(26, 26, 26, 0.3)',
      engrave: ['#F7F3E2', 1],
    },
  ])('plate, emboss and engrave of the $scheme scheme', ({ scheme, plate, emboss, engrave }) => {
    const theme = buildTheme('default', scheme);
    expect([theme.plate.fill, theme.plate.ink, theme.plate.shadow]).toEqual(plate);
    expect(theme.emboss()).toEqual({
      textShadowColor: emboss,
      textShadowOffset: { width: 0, height: 1 },
      textShadowRadius: 0,
    });
    expect(theme.engrave()).toEqual({
      textShadowColor: engrave[0],
      textShadowOffset: { width: 0, height: engrave[1] },
      textShadowRadius: 0,
    });
    expect(theme.plateShadow('#000000')).toEqual({
      shadowColor: '#000000',
      shadowOpacity: 0.5,
      shadowRadius: 0,
      shadowOffset: { width: 0, height: 5 },
    });
    expect(theme.cardShadow('#111111').shadowOffset.height).toBe(4);
  });
});
