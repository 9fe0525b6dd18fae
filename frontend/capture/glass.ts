// Which glass the look-up surfaces take, by the colour scheme and the learner's preference.
import {
  LOOKUP_GLASS_LEVELS,
  PANEL_GLASS,
  SHEET_GLASS,
  useTheme,
  type GlassPreset,
} from '../foundation/design-system';
import { usePreferences } from '../foundation/resources/account/preferences';

export type GlassKind = 'sheet' | 'panel';

/** The preset of a kind for a colour scheme and preference: always solid in the light scheme. */
export function resolveLookupGlass(
  kind: GlassKind,
  scheme: 'light' | 'dark',
  preference: unknown,
): GlassPreset {
  const presets = kind === 'panel' ? PANEL_GLASS : SHEET_GLASS;
  if (scheme === 'light') return presets.solid;
  const level = LOOKUP_GLASS_LEVELS.find((key) => key === preference) ?? 'solid';
  return presets[level];
}

export function useLookupGlass(kind: GlassKind): GlassPreset {
  const { scheme } = useTheme();
  const { data: preferences } = usePreferences();
  return resolveLookupGlass(kind, scheme, preferences?.lookupGlass);
}
