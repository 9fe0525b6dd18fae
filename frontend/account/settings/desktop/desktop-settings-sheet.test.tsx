import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../../bridge/fake-host-bridge';
import { useDesktopChromeStore } from '../../../foundation/desktop-chrome/desktop-chrome-store';
import { i18n, init } from '../../../foundation/i18n/runtime';
import { DesktopSettingsSheet } from './desktop-settings-sheet';
import { readShortcutKey, type ShortcutKeyEvent } from './shortcut-keys';

beforeAll(() => init());
let host: FakeHostBridge | undefined;
afterEach(() => {
  cleanup();
  host?.remove();
  host = undefined;
  useDesktopChromeStore.setState({ railAutoHide: false });
});

const press = (overrides: Partial<ShortcutKeyEvent>): ShortcutKeyEvent => ({
  key: 'k',
  code: 'KeyK',
  metaKey: false,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  isComposing: false,
  ...overrides,
});

describe('readShortcutKey', () => {
  it.each([
    ['Control, Shift and k', press({ ctrlKey: true, shiftKey: true }), false, 'Ctrl+Shift+K'],
    [
      'Meta and Control with v',
      press({ key: 'v', code: 'KeyV', metaKey: true, ctrlKey: true }),
      false,
      'CmdOrCtrl+V',
    ],
    ['Super and v on Linux', press({ key: 'v', code: 'KeyV', metaKey: true }), true, 'Super+V'],
    [
      'Super, Control and v on Linux',
      press({ key: 'v', code: 'KeyV', metaKey: true, ctrlKey: true }),
      true,
      'Super+Ctrl+V',
    ],
    ['Alt and F5', press({ key: 'F5', code: 'F5', altKey: true }), true, 'Alt+F5'],
    // The letter comes from the physical key: a Cyrillic layout reports "л" for KeyK.
    ['a letter of another layout', press({ key: 'л', ctrlKey: true }), true, 'Ctrl+K'],
    [
      'Shift and 1 (key "!")',
      press({ key: '!', code: 'Digit1', ctrlKey: true, shiftKey: true }),
      true,
      'Ctrl+Shift+1',
    ],
    ['Alt and an arrow', press({ key: 'ArrowUp', code: 'ArrowUp', altKey: true }), true, 'Alt+ArrowUp'],
    ['Control and space', press({ key: ' ', code: 'Space', ctrlKey: true }), true, 'Ctrl+Space'],
    ['Control and a punctuation key', press({ key: ',', code: 'Comma', ctrlKey: true }), true, 'Ctrl+,'],
    ['Control and plus', press({ key: '+', code: 'NumpadAdd', ctrlKey: true }), true, 'Ctrl+Plus'],
  ])('%s gives %s', (_, event, linux, accelerator) => {
    expect(readShortcutKey(event, { linux })).toEqual({ kind: 'accept', accelerator });
  });

  it.each([
    ['a modifier alone', press({ key: 'Control', code: 'ControlLeft', ctrlKey: true })],
    ['the Super key alone', press({ key: 'Meta', code: 'MetaLeft', metaKey: true })],
    ['Shift and a letter', press({ key: 'K', shiftKey: true })],
    ['a letter alone', press({})],
    ['a dead key', press({ key: 'Dead', code: 'BracketLeft', ctrlKey: true })],
    ['text being composed', press({ key: 'k', ctrlKey: true, isComposing: true })],
    ['an input method key', press({ key: 'Process', code: 'KeyK', ctrlKey: true })],
  ])('%s is ignored', (_, event) => {
    expect(readShortcutKey(event, { linux: true })).toEqual({ kind: 'ignore' });
  });

  it('Escape cancels, with or without modifiers', () => {
    expect(readShortcutKey(press({ key: 'Escape', code: 'Escape' }), { linux: true })).toEqual({
      kind: 'cancel',
    });
    expect(
      readShortcutKey(press({ key: 'Escape', code: 'Escape', ctrlKey: true }), { linux: false }),
    ).toEqual({
      kind: 'cancel',
    });
  });
});

interface HostOptions {
  autostart?: boolean;
  /** What set_autostart_enabled does to the entry: "obey", "refuse" (throws) or "ignore". */
  autostartWrite?: 'obey' | 'refuse' | 'ignore';
  shortcutTaken?: boolean;
  supported?: boolean;
}

function openSheet({
  autostart = false,
  autostartWrite = 'obey',
  shortcutTaken = false,
  supported = true,
}: HostOptions = {}) {
  let entry = autostart;
  let shortcut = 'CmdOrCtrl+Shift+V';
  host = installFakeHostBridge({
    commands: {
      is_autostart_enabled: () => entry,
      set_autostart_enabled: ({ enabled }) => {
        if (autostartWrite === 'refuse') throw 'autostart entry could not be written';
        if (autostartWrite === 'obey') entry = enabled as boolean;
        return null;
      },
      get_capture_shortcut: () => shortcut,
      set_capture_shortcut: (args) => {
        if (shortcutTaken) throw 'shortcut is held by another program';
        shortcut = args.shortcut as string;
        return null;
      },
      suspend_capture_shortcut: () => null,
      resume_capture_shortcut: () => null,
      supports_global_shortcut: () => supported,
    },
  });
  const view = render(
    <I18nextProvider i18n={i18n}>
      <DesktopSettingsSheet />
    </I18nextProvider>,
  );
  const commands = () => host!.calls.map((call) => call.command);
  return { view, commands, shortcutButton: () => screen.getByRole('button', { name: /Lookup Shortcut/ }) };
}

describe('DesktopSettingsSheet', () => {
  it('shows the entry read from the host and switches launch at login off and on', async () => {
    openSheet({ autostart: true });
    const toggle = screen.getByRole('switch', { name: 'Launch at Login' });
    await waitFor(() => expect(toggle.getAttribute('aria-checked')).toBe('true'));
    fireEvent.click(toggle);
    await waitFor(() => expect(host!.calls.at(-1)?.command).toBe('is_autostart_enabled'));
    expect(host!.calls.find((call) => call.command === 'set_autostart_enabled')?.args).toEqual({
      enabled: false,
    });
    expect(toggle.getAttribute('aria-checked')).toBe('false');
    expect(screen.queryByText(/refused the login item/)).toBeNull();
  });

  it.each([
    ['the host refuses', 'refuse'],
    ['the entry reads back unchanged', 'ignore'],
  ] as const)('shows the state read back and the error when %s', async (_, autostartWrite) => {
    openSheet({ autostart: false, autostartWrite });
    const toggle = screen.getByRole('switch', { name: 'Launch at Login' });
    fireEvent.click(toggle);
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    await screen.findByText(/Your system refused the login item/);
    expect(toggle.getAttribute('aria-checked')).toBe('false');
  });

  it('hides the side rail through the desktop-chrome store', () => {
    openSheet();
    fireEvent.click(screen.getByRole('switch', { name: 'Hide the Sidebar' }));
    expect(useDesktopChromeStore.getState().railAutoHide).toBe(true);
  });

  it('records a combination: suspends, sends it before resuming, and shows it', async () => {
    const { commands, shortcutButton } = openSheet();
    await waitFor(() => expect(shortcutButton().textContent).toBe('⌘⇧V'));
    fireEvent.click(shortcutButton());
    expect(shortcutButton().textContent).toBe('PRESS');
    screen.getByText('Press the combination you want. Esc cancels.');
    await waitFor(() => expect(commands()).toContain('suspend_capture_shortcut'));

    // Shift with a letter is not a shortcut: the sheet keeps waiting and the page sees it.
    const shifted = new KeyboardEvent('keydown', {
      key: 'K',
      code: 'KeyK',
      shiftKey: true,
      cancelable: true,
    });
    act(() => void window.dispatchEvent(shifted));
    expect(shifted.defaultPrevented).toBe(false);
    expect(shortcutButton().textContent).toBe('PRESS');

    const chosen = new KeyboardEvent('keydown', {
      key: 'k',
      code: 'KeyK',
      ctrlKey: true,
      altKey: true,
      cancelable: true,
    });
    act(() => void window.dispatchEvent(chosen));
    expect(chosen.defaultPrevented).toBe(true);
    await waitFor(() => expect(shortcutButton().textContent).toBe('⌃⌥K'));
    const sent = commands();
    expect(sent.indexOf('set_capture_shortcut')).toBeLessThan(sent.lastIndexOf('resume_capture_shortcut'));
    expect(host!.calls.find((call) => call.command === 'set_capture_shortcut')?.args).toEqual({
      shortcut: 'Ctrl+Alt+K',
    });
  });

  it('Escape ends recording without a request and resumes the shortcut', async () => {
    const { commands, shortcutButton } = openSheet();
    fireEvent.click(shortcutButton());
    await waitFor(() => expect(commands()).toContain('suspend_capture_shortcut'));
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape' })));
    await waitFor(() => expect(commands()).toContain('resume_capture_shortcut'));
    expect(commands()).not.toContain('set_capture_shortcut');
    expect(shortcutButton().textContent).toBe('⌘⇧V');
  });

  it('keeps the shortcut in effect and says so when another program holds the combination', async () => {
    const { shortcutButton } = openSheet({ shortcutTaken: true });
    await waitFor(() => expect(shortcutButton().textContent).toBe('⌘⇧V'));
    fireEvent.click(shortcutButton());
    act(
      () => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F5', code: 'F5', altKey: true })),
    );
    await screen.findByText(/Another app already holds that combination/);
    expect(shortcutButton().textContent).toBe('⌘⇧V');
  });

  it.each([
    ['the page is hidden', () => window.dispatchEvent(new Event('pagehide'))],
    ['the sheet closes', () => cleanup()],
  ])('resumes the suspended shortcut when %s while recording', async (_, leave) => {
    const { commands, shortcutButton } = openSheet();
    fireEvent.click(shortcutButton());
    await waitFor(() => expect(commands()).toContain('suspend_capture_shortcut'));
    act(leave);
    await waitFor(() => expect(commands()).toContain('resume_capture_shortcut'));
  });

  it('says when the session allows no global shortcut, while still recording', async () => {
    const { shortcutButton } = openSheet({ supported: false });
    await screen.findByText(/does not allow global shortcuts/);
    fireEvent.click(shortcutButton());
    expect(shortcutButton().textContent).toBe('PRESS');
    screen.getByText(/does not allow global shortcuts/);
  });
});
