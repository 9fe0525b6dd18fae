// The host's injected script against the typed description of `hostBridge` and the wrappers
// that read it: the script runs here over a fake script-message channel, so a member renamed
// or dropped on either side fails this test instead of a screen.
import { afterEach, describe, expect, it } from 'vitest';
import script from '../../host/platform/host_bridge.js?raw';
import { isCapturePanelWindow, isDesktopShell } from './desktop-shell';
import type { HostBridge, HostWindow } from './host-bridge';
import { getCaptureShortcut, saveExportFile, takePendingCapture } from './host-commands';
import { openExternalUrl } from './external-links';
import { confirmAction } from './native-dialogs';

type MemberNames<T> = readonly (keyof T & string)[];

/**
 * Lists the names of `T`'s members and refuses to compile when one is missing, so the
 * lists below and the interfaces of `hostBridge` cannot drift apart.
 */
function allMembers<T>() {
  return <const N extends MemberNames<T>>(
    ...names: N & (Exclude<keyof T, N[number]> extends never ? unknown : never)
  ): N => names;
}

/** Every member group of `hostBridge` with its members, as the injected scripts define them. */
const HOST_BRIDGE_MEMBERS: {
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
const HOST_WINDOW_MEMBERS = allMembers<HostWindow>()(
  'label',
  'startDragging',
  'minimize',
  'setFullscreen',
  'close',
  'hide',
);

type Answer = { ok: true; value: unknown } | { ok: false; error: string };

interface Page {
  hostBridge?: Record<string, Record<string, unknown>>;
  sent: { id?: number; cmd: string; args?: Record<string, unknown> }[];
}

/** Runs the injected script in a fresh page object whose channel answers with `answer`. */
function injectInto(label: string, answer: (cmd: string, args: Record<string, unknown>) => Answer): Page {
  const page: Page & { webkit: unknown } = {
    sent: [],
    webkit: {
      messageHandlers: {
        korvelBridge: {
          postMessage: async (text: string) => {
            const message = JSON.parse(text) as { cmd: string; args: Record<string, unknown> };
            page.sent.push(message);
            return JSON.stringify(answer(message.cmd, message.args));
          },
        },
      },
    },
  };
  new Function('window', script.replace(/__KORVEL_WINDOW_LABEL__/g, label))(page);
  return page;
}

/** Makes the page's bridge the one the wrappers read. */
function install(page: Page) {
  (globalThis as { hostBridge?: unknown }).hostBridge = page.hostBridge;
}

afterEach(() => {
  delete (globalThis as { hostBridge?: unknown }).hostBridge;
});

describe('the injected hostBridge', () => {
  it('has every member group and member the interface describes, and no undescribed group', () => {
    const page = injectInto('main', () => ({ ok: true, value: null }));
    const bridge = page.hostBridge!;
    expect(Object.keys(bridge).sort()).toEqual(Object.keys(HOST_BRIDGE_MEMBERS).sort());
    for (const [group, members] of Object.entries(HOST_BRIDGE_MEMBERS)) {
      for (const member of members)
        expect(typeof bridge[group]?.[member], `${group}.${member}`).toBe('function');
    }
    const getWindow = bridge.window!.getCurrentWindow as () => Record<string, unknown>;
    const current = getWindow();
    for (const member of HOST_WINDOW_MEMBERS) {
      expect(member === 'label' ? current.label : typeof current[member], member).toBe(
        member === 'label' ? 'main' : 'function',
      );
    }
  });

  it('answers the wrappers with the host values and rejections', async () => {
    const page = injectInto('capture', (cmd) => {
      if (cmd === 'get_capture_shortcut') return { ok: true, value: 'Alt+K' };
      if (cmd === 'take_pending_capture') return { ok: true, value: { text: 'word', sourceUrl: null } };
      return { ok: false, error: 'disk full' };
    });
    install(page);
    expect([isDesktopShell(), isCapturePanelWindow()]).toEqual([true, true]);
    await expect(getCaptureShortcut()).resolves.toBe('Alt+K');
    await expect(takePendingCapture()).resolves.toEqual({ text: 'word', sourceUrl: null });
    await expect(saveExportFile('words.csv', 'a')).rejects.toBe('disk full');
    expect(page.sent.at(-1)).toMatchObject({
      cmd: 'save_export_file',
      args: { suggestedName: 'words.csv', contents: 'a' },
    });
  });

  it('carries a confirmation with its labels and kind, and opens links through the shell', async () => {
    const page = injectInto('main', (cmd, args) =>
      cmd === 'plugin:dialog|message'
        ? { ok: true, value: args.okButtonLabel === 'Delete' }
        : { ok: true, value: null },
    );
    install(page);
    let confirmed = 0;
    confirmAction({
      title: 'Delete word?',
      message: 'It leaves your word bank.',
      confirmLabel: 'Delete',
      cancelLabel: 'Keep',
      onConfirm: () => (confirmed += 1),
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(confirmed).toBe(1);
    expect(page.sent[0]).toMatchObject({
      cmd: 'plugin:dialog|message',
      args: {
        message: 'It leaves your word bank.',
        title: 'Delete word?',
        kind: 'warning',
        okButtonLabel: 'Delete',
        cancelButtonLabel: 'Keep',
      },
    });

    await openExternalUrl(' HTTPS://korvel.app/guide ');
    expect(page.sent[1]).toMatchObject({
      cmd: 'plugin:shell|open',
      args: { path: 'https://korvel.app/guide' },
    });
  });
});
