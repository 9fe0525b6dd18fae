// hostBridge: the page's side of the bridge to the desktop host. Injected by the
// host at document start into the top frame of every page of every window; the
// host replaces the window label below. Calls go to the host as JSON text through
// a script-message handler with reply; rejections carry the host's error text.
(() => {
  'use strict';
  const WINDOW_LABEL = '__KORVEL_WINDOW_LABEL__';
  if (typeof window.hostBridge === 'object' && window.hostBridge !== null) return;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.korvelBridge;

  // ---- core -------------------------------------------------------------------------
  function isBytes(value) {
    return value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  }

  // Calls answered after their message was handled come back through
  // __korvelAnswer; an answer may even arrive before its call is known to wait.
  const waiting = new Map(); // call id -> settle(answerText)
  const early = new Map(); // call id -> answerText
  let nextCallId = 1;

  function settle(resolve, reject, text) {
    const answer = JSON.parse(text);
    if (answer.ok) resolve(answer.value);
    else reject(answer.error);
  }

  function answerLater(id, text) {
    const key = JSON.parse(id);
    const settleCall = waiting.get(key);
    if (settleCall) {
      waiting.delete(key);
      settleCall(text);
    } else {
      early.set(key, text);
    }
  }
  Object.defineProperty(window, '__korvelAnswer', { value: answerLater, writable: false, configurable: false });

  function invoke(command, args) {
    return new Promise((resolve, reject) => {
      if (!channel) {
        reject('the host bridge is not available');
        return;
      }
      const id = nextCallId++;
      let message;
      try {
        message = isBytes(args)
          ? JSON.stringify({ id, cmd: String(command), bytes: true })
          : JSON.stringify({ id, cmd: String(command), args: args === undefined ? {} : args });
      } catch (failure) {
        reject(String(failure));
        return;
      }
      channel.postMessage(message).then(
        (text) => {
          if (!JSON.parse(text).pending) {
            settle(resolve, reject, text);
          } else if (early.has(id)) {
            const later = early.get(id);
            early.delete(id);
            settle(resolve, reject, later);
          } else {
            waiting.set(id, (later) => settle(resolve, reject, later));
          }
        },
        (failure) => reject(String((failure && failure.message) || failure)),
      );
    });
  }

  // ---- events -----------------------------------------------------------------------
  const listeners = new Map(); // event name -> Map(id -> handler)
  let nextListenerId = 1;

  async function listen(event, handler) {
    const id = nextListenerId++;
    await invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: id });
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return () => {
      const handlers = listeners.get(event);
      if (handlers) handlers.delete(id);
      invoke('plugin:event|unlisten', { event, eventId: id }).catch(() => {});
    };
  }

  // Called by the host with the event name and the payload as JSON text.
  function deliver(event, payloadText) {
    const handlers = listeners.get(event);
    if (!handlers) return;
    const payload = JSON.parse(payloadText);
    for (const [id, handler] of [...handlers]) {
      try {
        handler({ event, id, payload });
      } catch (failure) {
        console.error(failure);
      }
    }
  }
  Object.defineProperty(window, '__korvelDeliver', { value: deliver, writable: false, configurable: false });

  // ---- windows ----------------------------------------------------------------------
  function windowHandle(label) {
    const call = (command, args) => invoke(`plugin:window|${command}`, { label, ...args });
    return Object.freeze({
      label,
      startDragging: () => call('start_dragging'),
      minimize: () => call('minimize'),
      toggleMaximize: () => call('toggle_maximize'),
      internalToggleMaximize: () => call('internal_toggle_maximize'),
      setFullscreen: (fullscreen) => call('set_fullscreen', { value: Boolean(fullscreen) }),
      close: () => call('close'),
      hide: () => call('hide'),
      isMaximized: () => call('is_maximized'),
      isMinimized: () => call('is_minimized'),
      isFullscreen: () => call('is_fullscreen'),
      isFocused: () => call('is_focused'),
      isVisible: () => call('is_visible'),
      innerSize: () => call('inner_size'),
      outerSize: () => call('outer_size'),
      innerPosition: () => call('inner_position'),
      outerPosition: () => call('outer_position'),
      scaleFactor: () => call('scale_factor'),
      title: () => call('title'),
    });
  }
  const currentWindow = windowHandle(WINDOW_LABEL);

  // ---- the object, then the member group of each host service ----------------------
  const bridge = {
    app: {
      getName: () => invoke('plugin:app|name'),
      getVersion: () => invoke('plugin:app|version'),
      getIdentifier: () => invoke('plugin:app|identifier'),
    },
    core: { invoke },
    dpi: {},
    event: {
      listen,
      emit: (event, payload) => invoke('plugin:event|emit', { event, payload: payload === undefined ? null : payload }),
      emitTo: (target, event, payload) =>
        invoke('plugin:event|emit_to', { target, event, payload: payload === undefined ? null : payload }),
    },
    image: {},
    menu: {},
    mocks: {},
    path: {},
    tray: {},
    webview: {},
    webviewWindow: { getCurrentWebviewWindow: () => currentWindow },
    window: { getCurrentWindow: () => currentWindow },
  };

  // Launch at login, clipboard and system-wide shortcuts are reached through the
  // program's own commands; their groups carry no calls of their own.
  bridge.autostart = {};
  bridge.clipboardManager = {};
  bridge.deepLink = { getCurrent: () => invoke('plugin:deep-link|get_current') };
  bridge.dialog = {
    message: async (message, options = {}) => {
      await invoke('plugin:dialog|message', {
        message: String(message),
        title: options.title ?? null,
        kind: options.kind ?? 'info',
        okButtonLabel: options.okLabel ?? null,
        cancelButtonLabel: null,
      });
    },
    ask: async (message, options = {}) =>
      (await invoke('plugin:dialog|message', {
        message: String(message),
        title: options.title ?? null,
        kind: options.kind ?? 'info',
        okButtonLabel: options.okLabel ?? null,
        cancelButtonLabel: options.cancelLabel ?? 'Cancel',
      })) === true,
  };
  bridge.globalShortcut = {};
  bridge.shell = {
    open: async (path) => {
      await invoke('plugin:shell|open', { path: String(path) });
    },
  };

  for (const group of Object.values(bridge)) Object.freeze(group);
  Object.defineProperty(window, 'hostBridge', { value: Object.freeze(bridge), writable: false, configurable: false });
})();
