// Wrappers of the host's own bridge commands. Each reads the bridge when called and turns
// every failure into a neutral answer, so a missing, older or failing host never breaks a
// screen; only `saveExportFile` lets a failure through to its caller.
import { isCapturePanelWindow } from './desktop-shell';
import { readHostBridge, type HostCommandArgs } from './host-bridge';

/** Captured text as it travels from the host to the capture view. */
export interface ClipboardCapture {
  text: string;
  sourceUrl: string | null;
}

/** The translated tray texts the main window sends to the host. */
export interface TrayLabels {
  open: string;
  capture: string;
  quit: string;
  empty: string;
  quitOnboarding: string;
  showQuitOnboarding: boolean;
}

const NO_HOST = Symbol('no host');

/** Calls a command; NO_HOST without a bridge or its invoke. Rejections reach the caller. */
async function invokeHost(command: string, args?: HostCommandArgs): Promise<unknown> {
  const core = readHostBridge()?.core;
  if (typeof core?.invoke !== 'function') return NO_HOST;
  return args === undefined ? core.invoke(command) : core.invoke(command, args);
}

/** Calls a command and reads its answer; `neutral` without a host and on any failure. */
async function askHost<T>(
  command: string,
  args: HostCommandArgs | undefined,
  neutral: T,
  read: (answer: unknown) => T,
): Promise<T> {
  try {
    const answer = await invokeHost(command, args);
    return answer === NO_HOST ? neutral : read(answer);
  } catch {
    return neutral;
  }
}

const succeeded = () => true;
const nothing = () => undefined;

/** Sends a command without waiting for it; every failure is dropped. */
function tellHost(command: string, args: HostCommandArgs): void {
  invokeHost(command, args).catch(nothing);
}

export function getCaptureShortcut(): Promise<string | null> {
  return askHost('get_capture_shortcut', undefined, null, (answer) =>
    typeof answer === 'string' && answer !== '' ? answer : null,
  );
}

export function setCaptureShortcut(shortcut: string): Promise<boolean> {
  return askHost('set_capture_shortcut', { shortcut }, false, succeeded);
}

export function suspendCaptureShortcut(): Promise<void> {
  return askHost('suspend_capture_shortcut', undefined, undefined, nothing);
}

export function resumeCaptureShortcut(): Promise<void> {
  return askHost('resume_capture_shortcut', undefined, undefined, nothing);
}

/** False only when the host says so in as many words; key grabs are assumed to work otherwise. */
export function supportsGlobalShortcut(): Promise<boolean> {
  return askHost('supports_global_shortcut', undefined, true, (answer) => answer !== false);
}

export function isAutostartEnabled(): Promise<boolean> {
  return askHost('is_autostart_enabled', undefined, false, (answer) => answer === true);
}

export function setAutostartEnabled(enabled: boolean): Promise<boolean> {
  return askHost('set_autostart_enabled', { enabled }, false, succeeded);
}

/** True when a shown capture panel was hidden. */
export function hideCapturePanelWindow(): Promise<boolean> {
  return askHost('hide_capture_panel', undefined, false, (answer) => answer === true);
}

export function focusMainWindow(): Promise<void> {
  return askHost('focus_main_window', undefined, undefined, nothing);
}

/** Gives the windows the icon of a brand mark; true when the host did. */
export function setDesktopAppIcon(mark: string): Promise<boolean> {
  return askHost('set_app_icon', { mark }, false, succeeded);
}

export function setTrayMenu(labels: TrayLabels): Promise<boolean> {
  return askHost('set_tray_menu', { labels }, false, succeeded);
}

/**
 * Lets the learner save an export through the native save dialog. True when the file was
 * written, false when no file was chosen or there is no host; a failure rejects.
 */
export async function saveExportFile(suggestedName: string, contents: string): Promise<boolean> {
  const answer = await invokeHost('save_export_file', {
    suggestedName,
    contents,
  });
  return answer === true;
}

/** The capture that arrived before this page was ready; asked for only in the capture window. */
export function takePendingCapture(): Promise<ClipboardCapture | null> {
  if (!isCapturePanelWindow()) return Promise.resolve(null);
  return askHost('take_pending_capture', undefined, null, readClipboardCapture);
}

function readClipboardCapture(answer: unknown): ClipboardCapture | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const { text, sourceUrl } = answer as { text?: unknown; sourceUrl?: unknown };
  if (typeof text !== 'string' || text.trim() === '') return null;
  return { text, sourceUrl: typeof sourceUrl === 'string' ? sourceUrl : null };
}

/** Fits the capture panel to its content; the host bounds the height. */
export function resizeCapturePanel(height: number): void {
  if (!isCapturePanelWindow()) return;
  tellHost('resize_capture_panel', { height: Math.ceil(height) });
}

export function setPanelVibrancy(enabled: boolean, dark: boolean): void {
  tellHost('set_panel_vibrancy', { enabled, dark });
}

/**
 * Opens an address with the desktop's default application through the host's shell
 * opener; false without a host or when the opener refused.
 */
export function openWithShell(url: string): Promise<boolean> {
  return askHost('plugin:shell|open', { path: url }, false, succeeded);
}

/**
 * Runs a web sign-in in the system's own authentication session (macOS shells only) and gives
 * the address the identity server returned to, or null.
 */
export function startWebAuth(url: string): Promise<string | null> {
  return askHost('start_web_auth', { url }, null, (answer) => (typeof answer === 'string' ? answer : null));
}
