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

/** How long the root shell waits for the splash's first frame in a page that draws no frames. */
const SHELL_AFTER_SPLASH_FALLBACK_MS = 1000;

/**
 * Whether the root shell may mount under the splash (`splashShown`): once the frame that draws
 * the splash first has begun. The splash covers the whole window until it
 * fades, so nothing of the screens under it shows any sooner; drawn alone, that first frame
 * reaches the screen sooner than with the start screens and their hooks in the same frame. A page
 * that draws no frames (a hidden window) mounts it after a second.
 */
function useShellAfterSplashFrame(splashShown: boolean): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    if (!splashShown || ready) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const mount = () => setReady(true);
    // The frame's own rendering follows its animation-frame callbacks; the shell comes after it.
    const frame = requestAnimationFrame(() => {
      clearTimeout(timer);
      timer = setTimeout(mount, 0);
    });
    timer = setTimeout(mount, SHELL_AFTER_SPLASH_FALLBACK_MS);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [splashShown, ready]);
  return ready;
}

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
  const gateOpen = languageReady && themeHydrated && chromeHydrated;
  const shellReady = useShellAfterSplashFrame(gateOpen && !splashDone);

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

  if (!gateOpen) return null;

  return (
    <ApiQueryProvider>
      <ThemeProvider mode={mode} palette={palette}>
        {(shellReady || splashDone) && <RootShell intentGate={intentGate} />}
        {!splashDone && <LaunchSplash onDone={() => setSplashDone(true)} />}
      </ThemeProvider>
    </ApiQueryProvider>
  );
}
