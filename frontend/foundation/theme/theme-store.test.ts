// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { THEME_DEFAULTS, useThemeStore } from './theme-store';
import { THEME_STORAGE_KEYS } from './theme-storage';

const initial = useThemeStore.getState();

beforeEach(() => {
  useThemeStore.setState(initial, true);
});

afterEach(() => {
  localStorage.clear();
});

/** Spies on a storage method until the test ends (the test DOM's storage needs an explicit restore). */
function spyOnStorage(method: 'getItem' | 'setItem') {
  const spy = vi.spyOn(localStorage, method);
  onTestFinished(() => spy.mockRestore());
  return spy;
}

function store(values: Partial<Record<keyof typeof THEME_STORAGE_KEYS, string>>) {
  for (const [name, value] of Object.entries(values)) {
    localStorage.setItem(THEME_STORAGE_KEYS[name as keyof typeof THEME_STORAGE_KEYS], value);
  }
}

const settings = () => {
  const { mode, palette, fontSize, brandMark, isHydrated } = useThemeStore.getState();
  return { mode, palette, fontSize, brandMark, isHydrated };
};

describe('hydration', () => {
  it.each([
    { case: 'nothing stored', stored: {}, expected: THEME_DEFAULTS },
    {
      case: 'good values',
      stored: {
        mode: 'light',
        palette: 'terra',
        fontSize: 'lg',
        brandMark: 'ember',
      },
      expected: {
        mode: 'light',
        palette: 'terra',
        fontSize: 'lg',
        brandMark: 'ember',
      },
    },
    {
      case: 'mode system',
      stored: { mode: 'system' },
      expected: { ...THEME_DEFAULTS, mode: 'system' },
    },
    {
      // Unknown palette keys are kept (they draw with the default palette); bad modes and sizes are not.
      case: 'damaged values',
      stored: { mode: 'Dark', palette: 'neon', fontSize: 'xl', brandMark: '' },
      expected: {
        mode: 'dark',
        palette: 'neon',
        fontSize: 'md',
        brandMark: '',
      },
    },
  ])('$case', async ({ stored, expected }) => {
    store(stored);
    expect(useThemeStore.getState().isHydrated).toBe(false);
    await useThemeStore.getState().hydrate();
    expect(settings()).toEqual({ ...expected, isHydrated: true });
  });

  it('counts as hydrated with the defaults when the storage cannot be read', async () => {
    store({ mode: 'light' });
    spyOnStorage('getItem').mockImplementation(() => {
      throw new Error('storage unavailable');
    });
    await useThemeStore.getState().hydrate();
    expect(settings()).toEqual({ ...THEME_DEFAULTS, isHydrated: true });
  });
});

describe('setTheme', () => {
  it('applies at once and writes only the given fields', async () => {
    store({ palette: 'roast' });
    const pending = useThemeStore.getState().setTheme({ mode: 'light', brandMark: 'ember' });
    expect(settings()).toMatchObject({
      mode: 'light',
      brandMark: 'ember',
      palette: 'americana',
    });
    await pending;
    expect(localStorage.getItem(THEME_STORAGE_KEYS.mode)).toBe('light');
    expect(localStorage.getItem(THEME_STORAGE_KEYS.brandMark)).toBe('ember');
    expect(localStorage.getItem(THEME_STORAGE_KEYS.palette)).toBe('roast');
    expect(localStorage.getItem(THEME_STORAGE_KEYS.fontSize)).toBeNull();
  });

  it('keeps the new look when the storage refuses the write', async () => {
    spyOnStorage('setItem').mockImplementation(() => {
      throw new Error('quota exceeded');
    });
    await expect(useThemeStore.getState().setTheme({ palette: 'alpine' })).resolves.toBeUndefined();
    expect(useThemeStore.getState().palette).toBe('alpine');
  });
});

describe('adoptServerPreference', () => {
  it.each([
    {
      case: 'every field valid',
      preference: {
        themeMode: 'system',
        colorPalette: 'graphite',
        fontSize: 'sm',
        brandMark: 'sun',
      },
      expected: {
        mode: 'system',
        palette: 'graphite',
        fontSize: 'sm',
        brandMark: 'sun',
      },
    },
    {
      case: 'invalid mode and size, absent palette and mark',
      preference: { themeMode: 'sepia', fontSize: 'huge', colorPalette: null },
      expected: THEME_DEFAULTS,
    },
    {
      case: 'an unknown palette key',
      preference: { colorPalette: 'neon' },
      expected: { ...THEME_DEFAULTS, palette: 'neon' },
    },
  ])('$case', async ({ preference, expected }) => {
    await useThemeStore.getState().adoptServerPreference(preference);
    expect(settings()).toMatchObject(expected);
  });

  it('writes all four fields when any differs, and nothing when none does', async () => {
    const setItem = spyOnStorage('setItem');
    await useThemeStore.getState().adoptServerPreference({
      themeMode: 'dark',
      colorPalette: 'americana',
      fontSize: 'md',
      brandMark: 'ink',
    });
    expect(setItem).not.toHaveBeenCalled();

    await useThemeStore.getState().adoptServerPreference({ colorPalette: 'damson' });
    expect(Object.fromEntries(setItem.mock.calls)).toEqual({
      [THEME_STORAGE_KEYS.mode]: 'dark',
      [THEME_STORAGE_KEYS.palette]: 'damson',
      [THEME_STORAGE_KEYS.fontSize]: 'md',
      [THEME_STORAGE_KEYS.brandMark]: 'ink',
    });
  });
});
