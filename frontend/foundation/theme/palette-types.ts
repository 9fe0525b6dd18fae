/** Palette keys, in the order the appearance settings list them. */
export const PALETTE_KEYS = [
  'default',
  'americana',
  'palladian',
  'roast',
  'garnet',
  'terra',
  'alpine',
  'tobacco',
  'graphite',
  'damson',
] as const;

export type PaletteKey = (typeof PALETTE_KEYS)[number];

export type ColorSchemeName = 'light' | 'dark';

/** A ground colour and the text colour to use on it. */
export interface AccentPair {
  fill: string;
  ink: string;
}

/** The colour tokens of one scheme; CSS colour strings (#RRGGBB or rgba(R, G, B, a)). */
export interface ColorTokens {
  /** Page ground; also the surface of cards. */
  background: string;
  /** Raised surfaces; default colour of engraved text; light-scheme engrave shadow. */
  backgroundRaised: string;
  /** Sunken surfaces: tracks, unselected tiles, inset panels. */
  backgroundSunken: string;
  /** Main text and icon colour. */
  ink: string;
  /** Secondary text and icons; dark-scheme emboss shadow. */
  inkMuted: string;
  /** Faint text, hairlines, card borders; light-scheme emboss shadow. */
  inkFaint: string;
  /** Text on an `ink` ground. */
  inkInverse: string;
  border: string;
  borderFaint: string;
  /** Colour of hard shadows; dark-scheme engrave shadow. */
  shadow: string;
  positive: string;
  warning: string;
  /** Errors, destructive actions and the accent of the current selection. */
  danger: string;
}

export interface ColorScheme extends ColorTokens {
  /** Accent colours in order; every scheme has at least `MIN_ACCENT_CYCLE_LENGTH`. */
  accents: readonly AccentPair[];
}

export interface Palette {
  key: PaletteKey;
  dark: ColorScheme;
  light: ColorScheme;
}
