// The front end's side of the host's capture road: captures open the capture view in the
// panel window, and the main window keeps the tray's texts in the interface language.
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { isCapturePanelWindow, isDesktopShell } from '../../bridge/desktop-shell';
import { setTrayMenu, takePendingCapture } from '../../bridge/host-commands';
import { canListenToHostEvents, HOST_EVENTS, listenToHostEvent } from '../../bridge/host-events';
import { logout } from '../auth/logout';
import { useLocaleStore } from '../i18n/locale-store';
import { prepareWordSegmenter } from '../tokenizer';
import { routeTo } from '../navigation/addresses';

/**
 * Brings every capture into the capture view of the panel window: the one that arrived
 * before the page was ready, then each `clipboard-capture` event.
 */
export function useDesktopClipboardCapture(): void {
  // The navigate function changes with every location; the listener must not be dropped
  // and set up again (losing events in between) each time a capture opens the view.
  const navigate = useNavigate();
  const navigateRef = useRef(navigate);
  useEffect(() => {
    navigateRef.current = navigate;
  }, [navigate]);

  useEffect(() => {
    if (!canListenToHostEvents()) return;
    // The panel page idles until its first capture: fetch the capture view's code and set
    // up the word segmenter now so that capture shows its words without waiting for them.
    if (isCapturePanelWindow()) void import('../../routes/capture').then(prepareWordSegmenter);
    let mounted = true;
    // A capture event that arrives while the pending capture is still being asked for is
    // newer than it: the late answer must not replace the newer text.
    let heardEvent = false;
    const open = (text: string, sourceUrl: unknown) =>
      navigateRef.current(
        routeTo.capture({
          text,
          sourceUrl: typeof sourceUrl === 'string' && sourceUrl !== '' ? sourceUrl : undefined,
        }),
        { replace: true },
      );

    const takePending = () =>
      void takePendingCapture().then((pending) => {
        if (mounted && pending && !heardEvent) open(pending.text, pending.sourceUrl);
      });

    // The panel asks for the pending capture only once its listener is confirmed: a capture
    // the host sends between the two would otherwise reach neither.
    const stop = isCapturePanelWindow()
      ? listenToHostEvent<{ text?: unknown; sourceUrl?: unknown } | undefined>(
          HOST_EVENTS.clipboardCapture,
          (payload) => {
            const text = typeof payload?.text === 'string' ? payload.text.trim() : '';
            if (!text) return;
            heardEvent = true;
            open(text, payload?.sourceUrl);
          },
          takePending,
        )
      : (takePending(), () => {});

    return () => {
      mounted = false;
      stop();
    };
  }, []);
}

/**
 * Keeps the tray's texts in the main window's interface language and in step with
 * onboarding, and signs the learner out from the tray's onboarding entry.
 */
export function useDesktopTrayMenu(showQuitOnboarding: boolean): void {
  const { t } = useTranslation('common');
  const language = useLocaleStore((state) => state.resolved);
  const navigate = useNavigate();
  const inMainWindow = isDesktopShell() && !isCapturePanelWindow();

  useEffect(() => {
    if (!inMainWindow) return;
    void setTrayMenu({
      open: t('desktopTray.open'),
      capture: t('desktopTray.capture'),
      quit: t('desktopTray.quit'),
      empty: t('desktopTray.empty'),
      quitOnboarding: t('desktopTray.quitOnboarding'),
      showQuitOnboarding,
    });
  }, [inMainWindow, showQuitOnboarding, language, t]);

  useEffect(() => {
    if (!inMainWindow) return;
    return listenToHostEvent(HOST_EVENTS.quitOnboarding, () => {
      const toSignIn = () => navigate(routeTo.login(), { replace: true });
      logout().then(toSignIn, toSignIn);
    });
    // Mounted once: the listener lives as long as the window's page.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
