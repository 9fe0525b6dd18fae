import { useEffect, useState, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { ApiQueryProvider } from '../api/api-query-provider';
import { useAuthStore } from '../auth/auth-store';
import { useDesktopChromeStore } from '../desktop-chrome/desktop-chrome-store';
import { useVoiceStore } from '../design-system/voice-store';
import { startLanguageRuntime } from '../i18n/runtime';
import { ThemeProvider } from '../theme/theme-provider';
import { useThemeStore } from '../theme/theme-store';
import { LaunchSplash } from './launch-splash';
import { RootShell } from './root-shell';
import { decideWindowKind } from './window-kind';

/** How long the root shell waits for the splash's first frame in a page that draws no frames. */
const SHELL_AFTER_SPLASH_FALLBACK_MS = 1000;

/**
 * Whether the root shell may mount under the splash (`splashShown`): once the frame that first
 * draws the splash has been drawn, that is when the frame after it begins. The splash covers
 * the whole window until it fades, so nothing of the screens under it shows any sooner; that
 * first frame, drawn alone and without the start screens' work competing with it, reaches the
 * screen sooner. A page that draws no frames (a hidden window) mounts it after a second.
 */
function useShellAfterSplashFrame(splashShown: boolean): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    if (!splashShown || ready) return;
    const mount = () => setReady(true);
    const timer = setTimeout(mount, SHELL_AFTER_SPLASH_FALLBACK_MS);
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() => {
        clearTimeout(timer);
        mount();
      });
    });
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
    // Rendered at once, not in a later task: the splash can then be in the page's first frame.
    void startLanguageRuntime().then(() => flushSync(() => setLanguageReady(true)));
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
