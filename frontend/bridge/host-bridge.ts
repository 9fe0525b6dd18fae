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

type MemberNames<T> = readonly (keyof T & string)[];

/**
 * Lists the names of `T`'s members and refuses to compile when one is missing, so the
 * list below and the interface above cannot drift apart.
 */
function allMembers<T>() {
  return <const N extends MemberNames<T>>(
    ...names: N & (Exclude<keyof T, N[number]> extends never ? unknown : never)
  ): N => names;
}

/** Every member group of `hostBridge` with its members, as the injected scripts define them. */
export const HOST_BRIDGE_MEMBERS: {
  readonly [G in keyof HostBridge]: MemberNames<HostBridge[G]>;
} = {
  app: allMembers<HostBridge['app']>()('getName', 'getVersion', 'getIdentifier'),
  core: allMembers<HostBridge['core']>()('invoke'),
  dpi: [],
  event: allMembers<HostBridge['event']>()('listen', 'emit', 'emitTo'),
  image: [],
  menu: [],
  mocks: [],
  path: [],
  tray: [],
  webview: [],
  webviewWindow: allMembers<HostBridge['webviewWindow']>()('getCurrentWebviewWindow'),
  window: allMembers<HostBridge['window']>()('getCurrentWindow'),
  autostart: [],
  clipboardManager: [],
  deepLink: allMembers<HostBridge['deepLink']>()('getCurrent'),
  dialog: allMembers<HostBridge['dialog']>()('message', 'ask'),
  globalShortcut: [],
  shell: allMembers<HostBridge['shell']>()('open'),
};

/** Every member of a `HostWindow`. */
export const HOST_WINDOW_MEMBERS = allMembers<HostWindow>()(
  'label',
  'startDragging',
  'minimize',
  'setFullscreen',
  'close',
  'hide',
);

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
