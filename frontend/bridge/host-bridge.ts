// The object the desktop host injects into every page of its windows, as the page sees it.
// In a plain browser it is absent. Only the modules of this folder read it; the rest of the
// interface goes through their wrappers.

/** Arguments of a bridge call: one JSON object with camelCase keys. */
export type HostCommandArgs = Record<string, unknown>;

/** A message delivered by the host to a listener. */
interface HostEvent<T = unknown> {
  event: string;
  payload: T;
}

export type HostEventHandler<T = unknown> = (event: HostEvent<T>) => void;
/** Stops a listener; resolves once the host has forgotten it. */
export type HostUnlisten = () => void;

/** Kinds of the native message dialog. */
type HostDialogKind = 'info' | 'warning' | 'error';

export interface HostMessageOptions {
  title?: string;
  kind?: HostDialogKind;
  okLabel?: string;
}

export interface HostAskOptions {
  title?: string;
  kind?: HostDialogKind;
  okLabel?: string;
  cancelLabel?: string;
}

/** A native window of the host, addressed by its label ("main" or "capture"). */
export interface HostWindow {
  readonly label: string;
  startDragging(): Promise<void>;
  minimize(): Promise<void>;
  setFullscreen(fullscreen: boolean): Promise<void>;
  close(): Promise<void>;
  hide(): Promise<void>;
}

export interface HostBridge {
  app: {
    getName(): Promise<string>;
    getVersion(): Promise<string>;
    getIdentifier(): Promise<string>;
  };
  core: {
    invoke<T = unknown>(command: string, args?: HostCommandArgs): Promise<T>;
  };
  dpi: Record<never, never>;
  event: {
    listen<T = unknown>(event: string, handler: HostEventHandler<T>): Promise<HostUnlisten>;
    emit(event: string, payload?: unknown): Promise<void>;
    emitTo(target: string, event: string, payload?: unknown): Promise<void>;
  };
  image: Record<never, never>;
  menu: Record<never, never>;
  mocks: Record<never, never>;
  path: Record<never, never>;
  tray: Record<never, never>;
  webview: Record<never, never>;
  webviewWindow: {
    getCurrentWebviewWindow(): HostWindow;
  };
  window: {
    getCurrentWindow(): HostWindow;
  };
  autostart: Record<never, never>;
  clipboardManager: Record<never, never>;
  deepLink: {
    getCurrent(): Promise<string[] | null>;
  };
  dialog: {
    message(message: string, options?: HostMessageOptions): Promise<void>;
    ask(message: string, options?: HostAskOptions): Promise<boolean>;
  };
  globalShortcut: Record<never, never>;
  shell: {
    open(path: string): Promise<void>;
  };
}

/**
 * What a page may actually find: an older or partial host can lack any group or member,
 * so every read goes through this loose form.
 */
export type LooseHostBridge = {
  readonly [G in keyof HostBridge]?: {
    readonly [M in keyof HostBridge[G]]?: HostBridge[G][M];
  };
};

/** Reads the bridge at the moment of the call; undefined in a plain browser. */
export function readHostBridge(): LooseHostBridge | undefined {
  const bridge = (globalThis as { hostBridge?: unknown }).hostBridge;
  return typeof bridge === 'object' && bridge !== null ? (bridge as LooseHostBridge) : undefined;
}
