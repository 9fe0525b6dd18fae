// Type, spacing and radius scales: the same in every palette and scheme.

/** The base face of every text. */
export const APP_FONT_FAMILY = 'Courier New';

/**
 * The base face as a CSS font stack: Liberation Mono has the same metrics, so text
 * measures the same where Courier New itself is not installed.
 */
export const APP_FONT_STACK = "'Courier New', 'Liberation Mono', monospace";

export const typography = {
  family: {
    display: "'Courier New', monospace",
    body: 'Inter, sans-serif',
  },
  /** Font sizes in px. */
  size: {
    micro: 10,
    caption: 12,
    label: 14,
    body: 16,
    title: 20,
    heading: 26,
    display: 33,
  },
  weight: {
    regular: '400',
    medium: '600',
    bold: '700',
    black: '900',
  },
  /** Letter spacing in px. */
  tracking: {
    tight: 0,
    normal: 0.5,
    wide: 1,
    wider: 1.5,
    widest: 3,
  },
} as const;

/** Corner radii in px. */
export const radii = {
  chip: 12,
  card: 20,
  pill: 999,
} as const;

/** How far a plate stands above its shadow, in px. */
export const PLATE_LIFT = 5;
export const PLATE_SHADOW_OPACITY = 0.5;
/** Text shadows are hard: no blur. */
export const HARD_TEXT_SHADOW_RADIUS_PX = 0;
