// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isCapturePanelWindow, isDesktopShell, isLinuxShell } from './desktop-shell';
import { installFakeHostBridge, type FakeHostBridge } from './fake-host-bridge';
import {
  focusMainWindow,
  getCaptureShortcut,
  hideCapturePanelWindow,
  isAutostartEnabled,
  resizeCapturePanel,
  resumeCaptureShortcut,
  saveExportFile,
  setAutostartEnabled,
  setCaptureShortcut,
  setDesktopAppIcon,
  setPanelVibrancy,
  setTrayMenu,
  supportsGlobalShortcut,
  suspendCaptureShortcut,
  takePendingCapture,
} from './host-commands';

let fake: FakeHostBridge | null = null;
afterEach(() => {
  fake?.remove();
  fake = null;
});

const labels = {
  open: 'Open Korvel',
  capture: 'Look Up Clipboard',
  quit: 'Quit Korvel',
  empty: 'Nothing copied yet',
  quitOnboarding: 'Quit Onboarding',
  showQuitOnboarding: false,
};

/** Each wrapper: how to call it, the command and arguments it sends, and its answers. */
const wrappers = [
  {
    call: () => getCaptureShortcut(),
    command: 'get_capture_shortcut',
    args: undefined,
    hostAnswer: 'Alt+K',
    answered: 'Alt+K',
    noHost: null,
    failed: null,
  },
  {
    call: () => setCaptureShortcut('Alt+K'),
    command: 'set_capture_shortcut',
    args: { shortcut: 'Alt+K' },
    hostAnswer: null,
    answered: true,
    noHost: false,
    failed: false,
  },
  {
    call: () => suspendCaptureShortcut(),
    command: 'suspend_capture_shortcut',
    args: undefined,
    hostAnswer: null,
    answered: undefined,
    noHost: undefined,
    failed: undefined,
  },
  {
    call: () => resumeCaptureShortcut(),
    command: 'resume_capture_shortcut',
    args: undefined,
    hostAnswer: null,
    answered: undefined,
    noHost: undefined,
    failed: undefined,
  },
  {
    call: () => supportsGlobalShortcut(),
    command: 'supports_global_shortcut',
    args: undefined,
    hostAnswer: false,
    answered: false,
    noHost: true,
    failed: true,
  },
  {
    call: () => isAutostartEnabled(),
    command: 'is_autostart_enabled',
    args: undefined,
    hostAnswer: true,
    answered: true,
    noHost: false,
    failed: false,
  },
  {
    call: () => setAutostartEnabled(true),
    command: 'set_autostart_enabled',
    args: { enabled: true },
    hostAnswer: null,
    answered: true,
    noHost: false,
    failed: false,
  },
  {
    call: () => hideCapturePanelWindow(),
    command: 'hide_capture_panel',
    args: undefined,
    hostAnswer: true,
    answered: true,
    noHost: false,
    failed: false,
  },
  {
    call: () => focusMainWindow(),
    command: 'focus_main_window',
    args: undefined,
    hostAnswer: null,
    answered: undefined,
    noHost: undefined,
    failed: undefined,
  },
  {
    call: () => setDesktopAppIcon('ink'),
    command: 'set_app_icon',
    args: { mark: 'ink' },
    hostAnswer: null,
    answered: true,
    noHost: false,
    failed: false,
  },
  {
    call: () => setTrayMenu(labels),
    command: 'set_tray_menu',
    args: { labels },
    hostAnswer: null,
    answered: true,
    noHost: false,
    failed: false,
  },
];

describe('command wrappers', () => {
  it.each(wrappers)('$command in a plain browser answers $noHost', async ({ call, noHost }) => {
    await expect(call()).resolves.toBe(noHost);
  });

  it.each(wrappers)('$command sends its arguments and reads the answer', async (row) => {
    fake = installFakeHostBridge({
      commands: { [row.command]: () => row.hostAnswer },
    });
    await expect(row.call()).resolves.toBe(row.answered);
    expect(fake.calls).toEqual([{ command: row.command, args: row.args }]);
  });

  it.each(wrappers)('$command turns a rejection into $failed', async (row) => {
    fake = installFakeHostBridge({
      commands: {
        [row.command]: () => {
          throw 'the host failed';
        },
      },
    });
    await expect(row.call()).resolves.toBe(row.failed);
  });

  it('survives a host whose invoke throws before answering, or that has no invoke', async () => {
    fake = installFakeHostBridge();
    (fake.bridge.core as { invoke: unknown }).invoke = () => {
      throw new Error('broken transport');
    };
    await expect(isAutostartEnabled()).resolves.toBe(false);
    (fake.bridge.core as { invoke?: unknown }).invoke = undefined;
    await expect(supportsGlobalShortcut()).resolves.toBe(true);
    expect(isDesktopShell()).toBe(true);
  });
});

describe('answers that are read strictly', () => {
  it.each([
    { answer: '', expected: null },
    { answer: 42, expected: null },
    { answer: null, expected: null },
    { answer: 'CmdOrCtrl+Shift+V', expected: 'CmdOrCtrl+Shift+V' },
  ])('getCaptureShortcut answered $answer gives $expected', async ({ answer, expected }) => {
    fake = installFakeHostBridge({
      commands: { get_capture_shortcut: () => answer },
    });
    await expect(getCaptureShortcut()).resolves.toBe(expected);
  });

  it.each([
    { answer: false, expected: false },
    { answer: true, expected: true },
    { answer: null, expected: true },
    { answer: 'false', expected: true },
    { answer: 0, expected: true },
  ])('supportsGlobalShortcut answered $answer gives $expected', async ({ answer, expected }) => {
    fake = installFakeHostBridge({
      commands: { supports_global_shortcut: () => answer },
    });
    await expect(supportsGlobalShortcut()).resolves.toBe(expected);
  });

  it.each([
    { answer: 'true', expected: false },
    { answer: 1, expected: false },
    { answer: true, expected: true },
  ])(
    'isAutostartEnabled and hideCapturePanelWindow answered $answer give $expected',
    async ({ answer, expected }) => {
      fake = installFakeHostBridge({
        commands: {
          is_autostart_enabled: () => answer,
          hide_capture_panel: () => answer,
        },
      });
      await expect(isAutostartEnabled()).resolves.toBe(expected);
      await expect(hideCapturePanelWindow()).resolves.toBe(expected);
    },
  );
});

describe('saveExportFile', () => {
  it('answers false without a host', async () => {
    await expect(saveExportFile('words.csv', 'a,b')).resolves.toBe(false);
  });

  it.each([
    { answer: true, expected: true },
    { answer: false, expected: false },
    { answer: 'true', expected: false },
  ])('answered $answer gives $expected', async ({ answer, expected }) => {
    fake = installFakeHostBridge({
      commands: { save_export_file: () => answer },
    });
    await expect(saveExportFile('words.csv', 'a,b')).resolves.toBe(expected);
    expect(fake.calls).toEqual([
      {
        command: 'save_export_file',
        args: { suggestedName: 'words.csv', contents: 'a,b' },
      },
    ]);
  });

  it('lets the rejection reach its caller', async () => {
    fake = installFakeHostBridge({
      commands: {
        save_export_file: () => {
          throw 'disk full';
        },
      },
    });
    await expect(saveExportFile('words.csv', 'a,b')).rejects.toBe('disk full');
  });
});

describe('capture window commands', () => {
  it('answer nothing and throw nothing in a plain browser', async () => {
    await expect(takePendingCapture()).resolves.toBeNull();
    expect(() => resizeCapturePanel(300)).not.toThrow();
    expect(() => setPanelVibrancy(true, true)).not.toThrow();
  });

  it('takePendingCapture asks the host only in the capture window', async () => {
    const take = () => ({ text: 'hello', sourceUrl: null });
    fake = installFakeHostBridge({
      label: 'main',
      commands: { take_pending_capture: take },
    });
    await expect(takePendingCapture()).resolves.toBeNull();
    resizeCapturePanel(300);
    expect(fake.calls).toEqual([]);
    fake.remove();

    fake = installFakeHostBridge({
      label: 'capture',
      commands: { take_pending_capture: take },
    });
    await expect(takePendingCapture()).resolves.toEqual({
      text: 'hello',
      sourceUrl: null,
    });
    expect(fake.calls.map((c) => c.command)).toEqual(['take_pending_capture']);
  });

  it.each([
    {
      answer: { text: '  two words ', sourceUrl: 'https://example.org/a' },
      expected: { text: '  two words ', sourceUrl: 'https://example.org/a' },
    },
    { answer: { text: 'word' }, expected: { text: 'word', sourceUrl: null } },
    { answer: { text: ' \n\t ', sourceUrl: null }, expected: null },
    { answer: { text: '' }, expected: null },
    { answer: { sourceUrl: 'https://example.org' }, expected: null },
    { answer: null, expected: null },
    { answer: 'word', expected: null },
  ])('takePendingCapture answered $answer gives $expected', async ({ answer, expected }) => {
    fake = installFakeHostBridge({
      label: 'capture',
      commands: { take_pending_capture: () => answer },
    });
    await expect(takePendingCapture()).resolves.toEqual(expected);
  });

  it('takePendingCapture answers null when the take fails', async () => {
    fake = installFakeHostBridge({ label: 'capture' });
    await expect(takePendingCapture()).resolves.toBeNull();
  });

  it.each([
    { height: 300.2, sent: 301 },
    { height: 300, sent: 300 },
    { height: 300.5, sent: 301 },
  ])('resizeCapturePanel($height) sends $sent at once', ({ height, sent }) => {
    fake = installFakeHostBridge({
      label: 'capture',
      commands: { resize_capture_panel: () => null },
    });
    expect(resizeCapturePanel(height)).toBeUndefined();
    expect(fake.calls).toEqual([{ command: 'resize_capture_panel', args: { height: sent } }]);
  });

  it('resizeCapturePanel and setPanelVibrancy drop rejections and never throw', async () => {
    const rejections: unknown[] = [];
    const onRejection = (reason: unknown) => rejections.push(reason);
    process.on('unhandledRejection', onRejection);
    try {
      fake = installFakeHostBridge({ label: 'capture' });
      resizeCapturePanel(300);
      setPanelVibrancy(true, false);
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(fake.calls).toEqual([
        { command: 'resize_capture_panel', args: { height: 300 } },
        { command: 'set_panel_vibrancy', args: { enabled: true, dark: false } },
      ]);
      expect(rejections).toEqual([]);
    } finally {
      process.off('unhandledRejection', onRejection);
    }
  });
});

describe('shell tests', () => {
  it('a plain browser is neither desktop, capture window nor Linux shell', () => {
    expect([isDesktopShell(), isCapturePanelWindow(), isLinuxShell()]).toEqual([false, false, false]);
  });

  it.each([
    { label: 'capture', expected: true },
    { label: 'main', expected: false },
    { label: 'Capture', expected: false },
  ])('isCapturePanelWindow in the window "$label" is $expected', ({ label, expected }) => {
    fake = installFakeHostBridge({ label });
    expect(isCapturePanelWindow()).toBe(expected);
  });

  it('isCapturePanelWindow is false when the current window cannot be read', () => {
    fake = installFakeHostBridge({ label: 'capture' });
    fake.bridge.webviewWindow.getCurrentWebviewWindow = () => {
      throw new Error('no window');
    };
    expect(isCapturePanelWindow()).toBe(false);
  });

  it.each([
    {
      agent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15',
      expected: true,
    },
    { agent: 'Mozilla/5.0 (X11; LINUX x86_64)', expected: true },
    { agent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8)', expected: false },
    { agent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', expected: false },
    { agent: '', expected: false },
  ])('isLinuxShell with "$agent" is $expected', ({ agent, expected }) => {
    fake = installFakeHostBridge();
    const spy = vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(agent);
    try {
      expect(isLinuxShell()).toBe(expected);
    } finally {
      spy.mockRestore();
    }
  });
});
