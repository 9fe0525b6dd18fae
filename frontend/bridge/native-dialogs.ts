// Confirmations and notices: the host's native message dialog in the desktop windows, the
// browser's own boxes elsewhere. Neither function waits for the learner: each returns at
// once and acts on the answer later, so a callback never runs before its caller goes on.
import { readHostBridge } from './host-bridge';

export interface ConfirmationRequest {
  title: string;
  message: string;
  confirmLabel: string;
  cancelLabel: string;
  onConfirm: () => void;
  onCancel?: () => void;
}

export interface Notice {
  title: string;
  message: string;
}

function browserText(title: string, message: string): string {
  return `${title}\n\n${message}`;
}

/** Asks the learner to confirm; later calls exactly one of the callbacks (or none on a cancel without `onCancel`). */
export function confirmAction(request: ConfirmationRequest): void {
  void askForConfirmation(request);
}

async function askForConfirmation(request: ConfirmationRequest): Promise<void> {
  // Awaiting the native path first also puts the browser's box after the caller's return.
  const confirmed = (await askNatively(request)) ?? askBrowser(request);
  if (confirmed === true) request.onConfirm();
  else if (confirmed === false) request.onCancel?.();
}

/** True or false from the native dialog; null when there is none or it failed. */
async function askNatively(request: ConfirmationRequest): Promise<boolean | null> {
  const dialog = readHostBridge()?.dialog;
  if (typeof dialog?.ask !== 'function') return null;
  try {
    const answer = await dialog.ask(request.message, {
      title: request.title,
      okLabel: request.confirmLabel,
      cancelLabel: request.cancelLabel,
      kind: 'warning',
    });
    return answer === true;
  } catch {
    return null;
  }
}

/** True or false from the browser's confirmation box; null when it cannot be shown. */
function askBrowser(request: ConfirmationRequest): boolean | null {
  try {
    return window.confirm(browserText(request.title, request.message));
  } catch {
    return null;
  }
}

/** Tells the learner something; returns at once. */
export function notifyAction(notice: Notice): void {
  void showNotice(notice);
}

async function showNotice(notice: Notice): Promise<void> {
  if (await showNativeNotice(notice)) return;
  try {
    window.alert(browserText(notice.title, notice.message));
  } catch {
    // Nowhere to show it.
  }
}

/** True once the native dialog was shown; false when there is none or it failed. */
async function showNativeNotice(notice: Notice): Promise<boolean> {
  const dialog = readHostBridge()?.dialog;
  if (typeof dialog?.message !== 'function') return false;
  try {
    await dialog.message(notice.message, { title: notice.title, kind: 'info' });
    return true;
  } catch {
    return false;
  }
}
