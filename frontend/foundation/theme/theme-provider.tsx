import {
  createContext,
  useContext,
  useLayoutEffect,
  useMemo,
  useSyncExternalStore,
  type ReactNode,
} from 'react';
import { matchesMediaQuery, subscribeMediaQuery } from './media-query';
import type { ColorSchemeName } from './palette-types';
import { DEFAULT_PALETTE } from './palettes';
import { buildTheme, type Theme } from './theme-object';
import type { ThemeMode } from './theme-store';

const LIGHT_SCHEME_QUERY = '(prefers-color-scheme: light)';
const subscribeToSchemePreference = (onChange: () => void) =>
  subscribeMediaQuery(LIGHT_SCHEME_QUERY, onChange);
const preferredScheme = (): ColorSchemeName => (matchesMediaQuery(LIGHT_SCHEME_QUERY) ? 'light' : 'dark');

/** The scheme a mode draws in; "system" follows the web view's preference while mounted. */
function useResolvedScheme(mode: ThemeMode): ColorSchemeName {
  const systemScheme = useSyncExternalStore(
    subscribeToSchemePreference,
    preferredScheme,
    () => 'dark' as const,
  );
  return mode === 'system' ? systemScheme : mode;
}

const ThemeContext = createContext<Theme>(buildTheme(DEFAULT_PALETTE, 'dark'));

interface ThemeProviderProps {
  mode?: ThemeMode;
  palette?: string;
  children?: ReactNode;
}

/**
 * Gives its subtree the theme of a palette and mode. The theme object changes only with
 * the palette key or the resolved scheme. The document element carries the class "dark"
 * while the scheme is dark, for the stylesheet's dark variant.
 */
export function ThemeProvider({ mode = 'dark', palette = DEFAULT_PALETTE, children }: ThemeProviderProps) {
  const scheme = useResolvedScheme(mode);
  const theme = useMemo(() => buildTheme(palette, scheme), [palette, scheme]);

  useLayoutEffect(() => {
    if (scheme !== 'dark') return;
    const root = document.documentElement;
    root.classList.add('dark');
    return () => root.classList.remove('dark');
  }, [scheme]);

  return <ThemeContext.Provider value={theme}>{children}</ThemeContext.Provider>;
}

/** The theme of the nearest `ThemeProvider`; palette "default" in the dark scheme without one. */
export function useTheme(): Theme {
  return useContext(ThemeContext);
}
