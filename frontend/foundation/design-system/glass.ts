// How see-through the look-up surfaces are at each glass level: the capture panel's own and
// the sheets', which the appearance settings preview too.
import { withAlpha } from '../theme/color-math';

export const LOOKUP_GLASS_LEVELS = ['solid', 'frosted', 'clear', 'vibrant'] as const;
export type LookupGlassLevel = (typeof LOOKUP_GLASS_LEVELS)[number];

export interface GlassPreset {
  /** Opacity of the header's background. */
  head: number;
  /** Opacities of the body's background at 0, 40, 62 and 100 % of its height. */
  body: readonly [number, number, number, number];
  /** Opacity of the dimming behind a sheet. */
  scrim: number;
  /** Pixels of backdrop blur. */
  blur: number;
  /** Backdrop saturation factor. */
  saturate: number;
}

export const PANEL_GLASS: Readonly<Record<LookupGlassLevel, GlassPreset>> = {
  solid: { head: 1, body: [1, 1, 1, 1], scrim: 0, blur: 0, saturate: 1 },
  frosted: {
    head: 0.75,
    body: [0.75, 0.82, 0.97, 1],
    scrim: 0,
    blur: 0,
    saturate: 1,
  },
  clear: {
    head: 0.42,
    body: [0.42, 0.55, 0.8, 0.94],
    scrim: 0,
    blur: 0,
    saturate: 1,
  },
  vibrant: {
    head: 0.42,
    body: [0.42, 0.55, 0.82, 1],
    scrim: 0,
    blur: 14,
    saturate: 1.3,
  },
};

export const SHEET_GLASS: Readonly<Record<LookupGlassLevel, GlassPreset>> = {
  solid: { head: 1, body: [1, 1, 1, 1], scrim: 0.5, blur: 0, saturate: 1 },
  frosted: {
    head: 0.58,
    body: [0.58, 0.7, 0.92, 1],
    scrim: 0.35,
    blur: 0,
    saturate: 1,
  },
  clear: {
    head: 0.3,
    body: [0.3, 0.44, 0.7, 0.9],
    scrim: 0.16,
    blur: 0,
    saturate: 1,
  },
  vibrant: {
    head: 0.4,
    body: [0.4, 0.52, 0.78, 0.94],
    scrim: 0.2,
    blur: 14,
    saturate: 1.3,
  },
};

/** A "#rrggbb" colour with the alpha appended as two hex digits; any other colour unchanged. */
export const withGlassAlpha = withAlpha;
