import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { I18nextProvider } from 'react-i18next';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridgeOptions } from '../../bridge/fake-host-bridge';
import { i18n, init } from '../i18n/runtime';
import { useLocaleStore } from '../i18n/locale-store';
import { useDesktopClipboardCapture, useDesktopTrayMenu } from './desktop-capture-hooks';

// The panel's page fetches the capture view's code ahead of its first capture. That whole
// screen is not what these tests read, and on a loaded machine its import can still be
// running when the file's environment is torn down (an unhandled error outside any test).
vi.mock('../../routes/capture', () => ({}));

vi.mock('../auth/logout', () => ({
  logout: vi.fn(() => Promise.reject(new Error('identity server away'))),
}));

let removeHost: (() => void) | undefined;
afterEach(() => {
  removeHost?.();
  removeHost = undefined;
});

function host(options: FakeHostBridgeOptions) {
  const fake = installFakeHostBridge(options);
  removeHost = () => fake.remove();
  return fake;
}

const wrapper = ({ children }: { children: ReactNode }) => (
  <I18nextProvider i18n={i18n}>
    <MemoryRouter initialEntries={['/']}>{children}</MemoryRouter>
  </I18nextProvider>
);

function renderCaptureHook() {
  return renderHook(
    () => {
      useDesktopClipboardCapture();
      const location = useLocation();
      return `${location.pathname}${location.search}`;
    },
    { wrapper },
  );
}

const pendingAnswer = (answer: unknown) => ({
  take_pending_capture: () => answer,
});

describe('useDesktopClipboardCapture', () => {
  it.each([
    [
      'a pending capture with its source',
      { text: 'Hallo Welt', sourceUrl: 'https://a.example/x' },
      '/capture?text=Hallo+Welt&sourceUrl=https%3A%2F%2Fa.example%2Fx',
    ],
    [
      'a pending capture without source has no sourceUrl param',
      { text: 'Hallo', sourceUrl: null },
      '/capture?text=Hallo',
    ],
    ['a blank pending capture stays put', { text: '   ', sourceUrl: null }, '/'],
    ['no pending capture stays put', null, '/'],
  ])('%s', async (_case, answer, expected) => {
    const fake = host({ label: 'capture', commands: pendingAnswer(answer) });
    const { result } = renderCaptureHook();
    await waitFor(() => expect(fake.calls.map((call) => call.command)).toContain('take_pending_capture'));
    await act(async () => {});
    expect(result.current).toBe(expected);
  });

  it.each([
    ['a padded text is trimmed', { text: '  hi  ' }, '/capture?text=hi'],
    ['an empty sourceUrl is left out', { text: 'hi', sourceUrl: '' }, '/capture?text=hi'],
    ['a blank text is ignored', { text: '   ' }, '/'],
    ['a payload without text is ignored', {}, '/'],
  ])('capture event: %s', async (_case, payload, expected) => {
    const fake = host({ label: 'capture', commands: pendingAnswer(null) });
    const { result } = renderCaptureHook();
    await waitFor(() => expect(fake.listenerCount('clipboard-capture')).toBe(1));
    act(() => fake.emit('clipboard-capture', payload));
    expect(result.current).toBe(expected);
  });

  it('ignores a pending answer that arrives after a newer capture event', async () => {
    let answerPending: (value: unknown) => void = () => {};
    const fake = host({
      label: 'capture',
      commands: {
        take_pending_capture: () => new Promise((resolve) => (answerPending = resolve)),
      },
    });
    const { result } = renderCaptureHook();
    await waitFor(() => expect(fake.listenerCount('clipboard-capture')).toBe(1));
    act(() => fake.emit('clipboard-capture', { text: 'newer' }));
    await act(async () => answerPending({ text: 'older', sourceUrl: null }));
    expect(result.current).toBe('/capture?text=newer');

    // Opening the view keeps the one listener and asks for the pending capture only once.
    act(() => fake.emit('clipboard-capture', { text: 'third' }));
    expect(result.current).toBe('/capture?text=third');
    expect(fake.listenerCount('clipboard-capture')).toBe(1);
    expect(fake.calls.filter((call) => call.command === 'take_pending_capture')).toHaveLength(1);
  });

  it('in the main window neither takes the pending capture nor listens', async () => {
    const fake = host({
      label: 'main',
      commands: pendingAnswer({ text: 'x' }),
    });
    renderCaptureHook();
    await act(async () => {});
    expect(fake.calls).toEqual([]);
    expect(fake.listenerCount('clipboard-capture')).toBe(0);
  });

  it('stops listening on unmount', async () => {
    const fake = host({ label: 'capture', commands: pendingAnswer(null) });
    const { unmount } = renderCaptureHook();
    await waitFor(() => expect(fake.listenerCount('clipboard-capture')).toBe(1));
    unmount();
    expect(fake.listenerCount('clipboard-capture')).toBe(0);
  });
});

describe('useDesktopTrayMenu', () => {
  const labelsSent = (fake: ReturnType<typeof host>) =>
    fake.calls.filter((call) => call.command === 'set_tray_menu').map((call) => call.args?.labels);

  it('sends translated labels and resends them when onboarding or the language changes', async () => {
    await init();
    await i18n.changeLanguage('en');
    const fake = host({
      label: 'main',
      commands: { set_tray_menu: () => null },
    });
    const { rerender } = renderHook(({ show }: { show: boolean }) => useDesktopTrayMenu(show), {
      wrapper,
      initialProps: { show: true },
    });
    await waitFor(() => expect(labelsSent(fake)).toHaveLength(1));
    expect(labelsSent(fake)[0]).toEqual({
      open: 'Open Korvel',
      capture: 'Look Up Clipboard',
      quit: 'Quit Korvel',
      empty: 'Nothing copied yet',
      quitOnboarding: 'Quit Onboarding',
      showQuitOnboarding: true,
    });

    rerender({ show: false });
    await waitFor(() => expect(labelsSent(fake)).toHaveLength(2));
    expect(labelsSent(fake)[1]).toMatchObject({ showQuitOnboarding: false });

    await act(async () => {
      await i18n.changeLanguage('de');
      useLocaleStore.setState({ resolved: 'de' });
    });
    await waitFor(() => expect(labelsSent(fake).length).toBeGreaterThanOrEqual(3));
    await act(async () => {
      await i18n.changeLanguage('en');
      useLocaleStore.setState({ resolved: 'en' });
    });
  });

  it('does nothing in the panel window', async () => {
    const fake = host({
      label: 'capture',
      commands: { set_tray_menu: () => null },
    });
    renderHook(() => useDesktopTrayMenu(true), { wrapper });
    await act(async () => {});
    expect(fake.calls).toEqual([]);
    expect(fake.listenerCount('quit-onboarding')).toBe(0);
  });

  it("signs out and lands on the sign-in page from the tray's onboarding entry, even when sign-out fails", async () => {
    const fake = host({
      label: 'main',
      commands: { set_tray_menu: () => null },
    });
    const { result } = renderHook(
      () => {
        useDesktopTrayMenu(true);
        return useLocation().pathname;
      },
      { wrapper },
    );
    await waitFor(() => expect(fake.listenerCount('quit-onboarding')).toBe(1));
    act(() => fake.emit('quit-onboarding', null));
    await waitFor(() => expect(result.current).toBe('/login'));
  });
});
