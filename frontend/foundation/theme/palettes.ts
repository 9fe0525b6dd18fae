import { PALETTE_DATA } from './palette-data';
import { PALETTE_KEYS, type Palette, type PaletteKey } from './palette-types';

export const PALETTES: Readonly<Record<PaletteKey, Palette>> = PALETTE_DATA;

export const DEFAULT_PALETTE: PaletteKey = 'default';

/** The length of the shortest accent list; accent cycles of this length never repeat. */
export const MIN_ACCENT_CYCLE_LENGTH = 13;

function isPaletteKey(key: unknown): key is PaletteKey {
  return typeof key === 'string' && (PALETTE_KEYS as readonly string[]).includes(key);
}

/** The palette of a key; an unknown key (say, from a newer version) gets the default one. */
export function resolvePalette(key: string): Palette {
  return isPaletteKey(key) ? PALETTES[key] : PALETTES[DEFAULT_PALETTE];
}
