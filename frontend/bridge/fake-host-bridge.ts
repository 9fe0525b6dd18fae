// A stand-in for the host's bridge object, for tests of code that reaches the host through
// the wrappers of this folder. It answers commands from a table, records every call and
// delivers events; nothing else of the host is imitated.
import type {
  HostAskOptions,
  HostBridge,
  HostCommandArgs,
  HostEventHandler,
  HostMessageOptions,
  HostWindow,
} from './host-bridge';

/** Answers one command: a value, a promise, or a throw (which becomes the call's rejection). */
type FakeCommand = (args: HostCommandArgs) => unknown;

export interface FakeHostBridgeOptions {
  /** The label of the page's window: "main" (default) or "capture". */
  label?: string;
  /** Commands the host answers; any other command is rejected as the host does. */
  commands?: Record<string, FakeCommand>;
  /** The native confirmation's answer (true: confirmed), or a throw for a failing dialog. */
  ask?: (message: string, options?: HostAskOptions) => unknown;
  /** Called for every native notice; throw to make it fail. */
  message?: (message: string, options?: HostMessageOptions) => unknown;
  /** Called for every window operation; throw to make it fail. */
  windowOperation?: (operation: string, ...args: unknown[]) => unknown;
}

export interface FakeHostBridge {
  bridge: HostBridge;
  /** Every command invoked, in order, with the arguments as sent. */
  calls: { command: string; args: HostCommandArgs | undefined }[];
  /** Every window operation asked for, e.g. "startDragging", "hide", "setFullscreen". */
  windowOperations: { operation: string; args: unknown[] }[];
  /** Delivers an event to the listeners of this page. */
  emit(event: string, payload: unknown): void;
  /** Number of listeners currently registered for an event. */
  listenerCount(event: string): number;
  /** Takes the bridge away again. */
  remove(): void;
}

type BridgeHolder = { hostBridge?: unknown };

/** Installs a fake `hostBridge` on the global object and returns its controls. */
export function installFakeHostBridge(options: FakeHostBridgeOptions = {}): FakeHostBridge {
  const commands = options.commands ?? {};
  const calls: FakeHostBridge['calls'] = [];
  const windowOperations: FakeHostBridge['windowOperations'] = [];
  const listeners = new Map<string, Set<HostEventHandler>>();

  const operate = async (operation: string, ...args: unknown[]): Promise<void> => {
    windowOperations.push({ operation, args });
    await options.windowOperation?.(operation, ...args);
  };
  const hostWindow: HostWindow = {
    label: options.label ?? 'main',
    startDragging: () => operate('startDragging'),
    minimize: () => operate('minimize'),
    setFullscreen: (fullscreen) => operate('setFullscreen', fullscreen),
    close: () => operate('close'),
    hide: () => operate('hide'),
  };

  const bridge: HostBridge = {
    app: {
      getName: async () => 'Korvel',
      getVersion: async () => '1.0.3',
      getIdentifier: async () => 'app.korvel.desktop',
    },
    core: {
      invoke: async <T>(command: string, args?: HostCommandArgs): Promise<T> => {
        calls.push({ command, args });
        const answer = commands[command];
        if (!answer) throw `Command ${command} not found`;
        return (await answer(args ?? {})) as T;
      },
    },
    dpi: {},
    event: {
      listen: async (event, handler) => {
        const set = listeners.get(event) ?? new Set();
        set.add(handler as HostEventHandler);
        listeners.set(event, set);
        return () => {
          set.delete(handler as HostEventHandler);
        };
      },
      emit: async () => {},
      emitTo: async () => {},
    },
    image: {},
    menu: {},
    mocks: {},
    path: {},
    tray: {},
    webview: {},
    webviewWindow: { getCurrentWebviewWindow: () => hostWindow },
    window: { getCurrentWindow: () => hostWindow },
    autostart: {},
    clipboardManager: {},
    deepLink: { getCurrent: async () => null },
    dialog: {
      message: async (message, messageOptions) => {
        await options.message?.(message, messageOptions);
      },
      ask: async (message, askOptions) => (await options.ask?.(message, askOptions)) as boolean,
    },
    globalShortcut: {},
    shell: { open: async () => {} },
  };

  (globalThis as BridgeHolder).hostBridge = bridge;
  return {
    bridge,
    calls,
    windowOperations,
    emit(event, payload) {
      for (const handler of [...(listeners.get(event) ?? [])]) handler({ event, payload });
    },
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    remove() {
      if ((globalThis as BridgeHolder).hostBridge === bridge) delete (globalThis as BridgeHolder).hostBridge;
    },
  };
}
