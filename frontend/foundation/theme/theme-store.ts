import { create } from 'zustand';
import { readStoredValues, THEME_STORAGE_KEYS, writeStoredValues } from './theme-storage';

const THEME_MODES = ['light', 'dark', 'system'] as const;
export type ThemeMode = (typeof THEME_MODES)[number];

/** Stored and synchronised with the service; no screen changes its sizes with it. */
const FONT_SIZES = ['sm', 'md', 'lg'] as const;
export type FontSizeSetting = (typeof FONT_SIZES)[number];

export interface ThemeSettings {
  mode: ThemeMode;
  /** A palette key; an unknown one is kept and draws with the default palette. */
  palette: string;
  fontSize: FontSizeSetting;
  /** A brand-mark key. */
  brandMark: string;
}

/** The appearance fields of the service preferences. */
interface ServerThemePreference {
  themeMode?: string | null;
  colorPalette?: string | null;
  fontSize?: string | null;
  brandMark?: string | null;
}

interface ThemeStoreState extends ThemeSettings {
  /** Whether `hydrate` has finished, successfully or not. */
  isHydrated: boolean;
  hydrate: () => Promise<void>;
  setTheme: (changes: Partial<ThemeSettings>) => Promise<void>;
  adoptServerPreference: (preference: ServerThemePreference) => Promise<void>;
}

export const THEME_DEFAULTS: ThemeSettings = {
  mode: 'dark',
  palette: 'americana',
  fontSize: 'md',
  brandMark: 'ink',
};

const isThemeMode = (value: unknown): value is ThemeMode =>
  typeof value === 'string' && (THEME_MODES as readonly string[]).includes(value);
const isFontSize = (value: unknown): value is FontSizeSetting =>
  typeof value === 'string' && (FONT_SIZES as readonly string[]).includes(value);

const SETTING_NAMES = Object.keys(THEME_STORAGE_KEYS) as (keyof ThemeSettings)[];

/** This window's appearance choice, kept in local storage. */
export const useThemeStore = create<ThemeStoreState>()((set, get) => ({
  ...THEME_DEFAULTS,
  isHydrated: false,

  hydrate: async () => {
    try {
      const stored = await readStoredValues(Object.values(THEME_STORAGE_KEYS));
      const mode = stored[THEME_STORAGE_KEYS.mode];
      const fontSize = stored[THEME_STORAGE_KEYS.fontSize];
      set({
        mode: isThemeMode(mode) ? mode : THEME_DEFAULTS.mode,
        palette: stored[THEME_STORAGE_KEYS.palette] ?? THEME_DEFAULTS.palette,
        fontSize: isFontSize(fontSize) ? fontSize : THEME_DEFAULTS.fontSize,
        brandMark: stored[THEME_STORAGE_KEYS.brandMark] ?? THEME_DEFAULTS.brandMark,
      });
    } catch {
      // Unreadable storage: the defaults stay; the interface still starts.
    }
    set({ isHydrated: true });
  },

  setTheme: async (changes) => {
    const given = SETTING_NAMES.flatMap((name) =>
      changes[name] === undefined ? [] : [[name, changes[name]] as const],
    );
    set(Object.fromEntries(given));
    try {
      await writeStoredValues(given.map(([name, value]) => [THEME_STORAGE_KEYS[name], value]));
    } catch {
      // The new look stays in effect in this window until it reloads.
    }
  },

  adoptServerPreference: async (preference) => {
    const current = get();
    const next: ThemeSettings = {
      mode: isThemeMode(preference.themeMode) ? preference.themeMode : current.mode,
      palette: preference.colorPalette ?? current.palette,
      fontSize: isFontSize(preference.fontSize) ? preference.fontSize : current.fontSize,
      brandMark: preference.brandMark ?? current.brandMark,
    };
    if (SETTING_NAMES.every((name) => next[name] === current[name])) return;
    await get().setTheme(next);
  },
}));
