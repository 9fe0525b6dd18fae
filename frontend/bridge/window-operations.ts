// Platform operations on this page's own window. None is waited for; a refused or failed
// operation has no visible effect.
import { isCapturePanelWindow } from './desktop-shell';
import { readHostBridge, type HostWindow } from './host-bridge';

type WindowOperation = 'startDragging' | 'minimize' | 'close';

function currentWindow(): Partial<HostWindow> | null {
  const group = readHostBridge()?.window;
  if (typeof group?.getCurrentWindow !== 'function') return null;
  try {
    return group.getCurrentWindow() ?? null;
  } catch {
    return null;
  }
}

/** Runs one operation of the current window, dropping every failure. */
function onCurrentWindow(run: (window: Partial<HostWindow>) => Promise<void> | undefined): void {
  const target = currentWindow();
  if (!target) return;
  try {
    Promise.resolve(run(target)).catch(() => {});
  } catch {
    // The operation is missing or refused at once: nothing to do.
  }
}

function callOperation(operation: WindowOperation): void {
  onCurrentWindow((target) => target[operation]?.());
}

/** Starts a native move of the window, driven by the pointer. */
export function startWindowDrag(): void {
  callOperation('startDragging');
}

export function minimizeWindow(): void {
  callOperation('minimize');
}

export function closeWindow(): void {
  callOperation('close');
}

export function setWindowFullscreen(fullscreen: boolean): void {
  onCurrentWindow((target) => target.setFullscreen?.(fullscreen));
}

/**
 * Hides the capture panel from its own page. True when a hide was asked for (only in the
 * capture window); `onHidden` runs once the hide has succeeded, never after a failed one.
 */
export function dismissCapturePanel(onHidden?: () => void): boolean {
  if (!isCapturePanelWindow()) return false;
  let hidden: Promise<void>;
  try {
    const panel = readHostBridge()?.webviewWindow?.getCurrentWebviewWindow?.();
    if (typeof panel?.hide !== 'function') return false;
    hidden = Promise.resolve(panel.hide());
  } catch {
    // The hide was refused at once; the callback is not called.
    return true;
  }
  hidden.then(
    () => onHidden?.(),
    () => {},
  );
  return true;
}
