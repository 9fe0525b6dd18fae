import { useEffect, useState, type ReactNode } from 'react';
import { ApiQueryProvider } from '../api/api-query-provider';
import { useAuthStore } from '../auth/auth-store';
import { useDesktopChromeStore } from '../desktop-chrome/desktop-chrome-store';
import { useVoiceStore } from '../design-system/speech';
import { startLanguageRuntime } from '../i18n/runtime';
import { ThemeProvider } from '../theme/theme-provider';
import { useThemeStore } from '../theme/theme-store';
import { LaunchSplash } from './launch-splash';
import { RootShell } from './root-shell';
import { decideWindowKind } from './window-kind';

/**
 * The root of every route. It starts the language runtime and hydrates the stores, and draws
 * nothing until the interface can be drawn: the language has settled and the theme and
 * desktop-chrome stores are hydrated. The session and the voice choices are not waited for; screens that need it
 * wait for its own loading flag. `intentGate` is mounted beside the global hooks: the gate that
 * turns a text shared into the program into a visit of the share screen.
 */
export function RootLayout({ intentGate }: { intentGate?: ReactNode } = {}) {
  const [languageReady, setLanguageReady] = useState(false);
  // The launch splash never shows in the capture panel.
  const [splashDone, setSplashDone] = useState(() => decideWindowKind() === 'capture');
  const themeHydrated = useThemeStore((state) => state.isHydrated);
  const mode = useThemeStore((state) => state.mode);
  const palette = useThemeStore((state) => state.palette);
  const chromeHydrated = useDesktopChromeStore((state) => state.isHydrated);

  // The start steps, in this order.
  useEffect(() => {
    void startLanguageRuntime().then(() => setLanguageReady(true));
  }, []);
  useEffect(() => {
    void useAuthStore.getState().hydrate();
  }, []);
  useEffect(() => {
    void useThemeStore.getState().hydrate();
  }, []);
  useEffect(() => {
    void useVoiceStore.getState().hydrate();
  }, []);
  useEffect(() => {
    void useDesktopChromeStore.getState().hydrate();
  }, []);

  if (!languageReady || !themeHydrated || !chromeHydrated) return null;

  return (
    <ApiQueryProvider>
      <ThemeProvider mode={mode} palette={palette}>
        <RootShell intentGate={intentGate} />
        {!splashDone && <LaunchSplash onDone={() => setSplashDone(true)} />}
      </ThemeProvider>
    </ApiQueryProvider>
  );
}
