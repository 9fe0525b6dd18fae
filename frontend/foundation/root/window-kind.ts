import { isCapturePanelWindow, isDesktopShell } from '../../bridge/desktop-shell';

/** Which of the three places the page runs in. */
export type WindowKind = 'capture' | 'desktop-main' | 'browser';

export function decideWindowKind(): WindowKind {
  if (isCapturePanelWindow()) return 'capture';
  if (isDesktopShell()) return 'desktop-main';
  return 'browser';
}
