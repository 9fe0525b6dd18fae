import { readHostBridge } from './host-bridge';

/** Label of the capture panel's window. */
export const CAPTURE_WINDOW_LABEL = 'capture';

/** The page runs inside the desktop host (either window). */
export function isDesktopShell(): boolean {
  return readHostBridge() !== undefined;
}

/** The label the host gave this page's window, or null when it cannot be read. */
export function currentWindowLabel(): string | null {
  const group = readHostBridge()?.webviewWindow;
  if (typeof group?.getCurrentWebviewWindow !== 'function') return null;
  try {
    const label = group.getCurrentWebviewWindow()?.label;
    return typeof label === 'string' ? label : null;
  } catch {
    return null;
  }
}

/** The page runs in the capture panel's window. */
export function isCapturePanelWindow(): boolean {
  return currentWindowLabel() === CAPTURE_WINDOW_LABEL;
}

/** The page runs inside the desktop host on a Linux desktop. */
export function isLinuxShell(): boolean {
  if (!isDesktopShell() || typeof navigator === 'undefined' || navigator === null) return false;
  const agent = (navigator.userAgent ?? '').toLowerCase();
  return agent.includes('linux') && !agent.includes('android');
}
