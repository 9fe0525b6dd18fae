import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { init } from '../i18n/runtime';
import { ThemeProvider } from '../theme/theme-provider';
import { DesktopContextMenu, placeContextMenu } from './desktop-context-menu';
import { DesktopWindowControls } from './desktop-window-controls';

beforeAll(() => init());

let fake: FakeHostBridge | null = null;
afterEach(() => {
  cleanup();
  fake?.remove();
  fake = null;
  document.documentElement.style.background = '';
  document.body.style.background = '';
});

/** The page of a desktop window (or of a browser when `label` is null), with the chrome mounted. */
function openWindow(label: 'main' | 'capture' | null, { panelShown = false } = {}) {
  if (label) {
    let shown = panelShown;
    fake = installFakeHostBridge({
      label,
      commands: {
        hide_capture_panel: () => {
          const wasShown = shown;
          shown = false;
          return wasShown;
        },
      },
    });
  }
  const view = render(
    <ThemeProvider>
      <DesktopWindowControls />
      <DesktopContextMenu />
    </ThemeProvider>,
  );
  return {
    view,
    operations: () => fake?.windowOperations.map(({ operation, args }) => [operation, ...args]),
  };
}

const pressEscape = () => fireEvent.keyDown(window, { key: 'Escape' });
const button = (name: string) => document.querySelector<HTMLElement>(`[data-window-button="${name}"]`)!;

describe('window controls of the desktop main window', () => {
  it.each([
    { where: 'a plain browser', label: null },
    { where: 'the capture panel', label: 'capture' as const },
  ])('are absent in $where', ({ label }) => {
    openWindow(label);
    expect(screen.queryByTestId('window-drag-strip')).toBeNull();
    expect(screen.queryByTestId('window-buttons')).toBeNull();
  });

  it('show and take clicks only while the pointer is over the window; the strip drags regardless', () => {
    const { operations } = openWindow('main');
    const buttons = screen.getByTestId('window-buttons');
    expect(buttons.style).toMatchObject({ opacity: '0', pointerEvents: 'none' });

    fireEvent.pointerDown(screen.getByTestId('window-drag-strip'), { button: 0 });
    expect(operations()).toEqual([['startDragging']]);
    // Pressing the strip does not begin a selection of the page's text.
    expect(fireEvent.mouseDown(screen.getByTestId('window-drag-strip'), { button: 0 })).toBe(false);

    fireEvent.pointerMove(document.documentElement);
    expect(buttons.style).toMatchObject({ opacity: '1', pointerEvents: 'auto' });
    fireEvent.pointerLeave(document.documentElement);
    expect(buttons.style).toMatchObject({ opacity: '0', pointerEvents: 'none' });
  });

  it('minimise, toggle fullscreen with a black page behind it, and close the window', () => {
    const { operations } = openWindow('main');
    const glyph = () => button('fullscreen').querySelector('i')!.className;
    expect(glyph()).toContain('fa-up-right-and-down-left-from-center');

    fireEvent.click(button('minimize'));
    fireEvent.click(button('fullscreen'));
    expect(document.body.style.background).toMatch(/^(#000|rgb\(0, 0, 0\))$/);
    expect(document.documentElement.style.background).toMatch(/^(#000|rgb\(0, 0, 0\))$/);
    expect(glyph()).toContain('fa-down-left-and-up-right-to-center');
    fireEvent.click(button('fullscreen'));
    expect(document.body.style.background).toBe('transparent');
    fireEvent.click(button('close'));

    expect(operations()).toEqual([
      ['minimize'],
      ['setFullscreen', true],
      ['setFullscreen', false],
      ['close'],
    ]);
  });

  it('Escape hides a shown capture panel first, then minimises', async () => {
    const { operations } = openWindow('main', { panelShown: true });
    pressEscape();
    await waitFor(() => expect(fake!.calls.map((call) => call.command)).toEqual(['hide_capture_panel']));
    expect(operations()).toEqual([]);

    pressEscape();
    await waitFor(() => expect(operations()).toEqual([['minimize']]));
  });

  it('Escape leaves fullscreen before it would minimise, also when pressed twice at once', async () => {
    const { operations } = openWindow('main');
    fireEvent.click(button('fullscreen'));
    pressEscape();
    pressEscape();
    await waitFor(() =>
      expect(operations()).toEqual([['setFullscreen', true], ['setFullscreen', false], ['minimize']]),
    );
    expect(document.body.style.background).toBe('transparent');
  });
});

describe('right-click menu', () => {
  it.each([
    // 5 px from the right edge of a 400 px wide panel.
    { pointer: { x: 395, y: 100 }, size: { width: 400, height: 600 }, placed: { x: 224, y: 100 } },
    // y = 20 in a window 40 px high.
    { pointer: { x: 20, y: 20 }, size: { width: 400, height: 40 }, placed: { x: 20, y: 8 } },
    { pointer: { x: 100, y: 590 }, size: { width: 1280, height: 600 }, placed: { x: 100, y: 554 } },
    // A window narrower than the menu keeps it 8 px from the left edge.
    { pointer: { x: 100, y: 10 }, size: { width: 120, height: 600 }, placed: { x: 8, y: 10 } },
  ])(
    'a click at $pointer.x,$pointer.y in $size.width x $size.height opens at $placed.x,$placed.y',
    ({ pointer, size, placed }) => {
      expect(placeContextMenu(pointer, size)).toEqual(placed);
    },
  );

  it('is not offered in a plain browser, whose own menu stays', () => {
    openWindow(null);
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it.each(['main' as const, 'capture' as const])(
    'replaces the web view menu in the %s window and reloads',
    async (label) => {
      openWindow(label);
      const reload = vi.fn();
      vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, reload });
      const event = new MouseEvent('contextmenu', {
        bubbles: true,
        cancelable: true,
        clientX: 30,
        clientY: 40,
      });
      act(() => void document.body.dispatchEvent(event));
      expect(event.defaultPrevented).toBe(true);
      const menu = screen.getByRole('menu');
      expect(menu.style).toMatchObject({ left: '30px', top: '40px', width: '168px' });

      fireEvent.click(await screen.findByRole('menuitem', { name: 'Reload' }));
      expect(reload).toHaveBeenCalledOnce();
      expect(screen.queryByRole('menu')).toBeNull();
      vi.restoreAllMocks();
    },
  );

  it('Escape only closes the menu; the main window stays as it is', async () => {
    const { operations } = openWindow('main', { panelShown: true });
    act(
      () =>
        void document.body.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
    );
    pressEscape();
    expect(screen.queryByRole('menu')).toBeNull();
    await new Promise((settled) => setTimeout(settled, 20));
    expect(fake!.calls).toEqual([]);
    expect(operations()).toEqual([]);
  });

  it.each(['blur', 'resize'])('closes when the window sees %s, or on a press outside', (kind) => {
    openWindow('capture');
    const open = () =>
      act(() => void document.body.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true })));
    open();
    act(() => void window.dispatchEvent(new Event(kind)));
    expect(screen.queryByRole('menu')).toBeNull();
    open();
    fireEvent.pointerDown(screen.getByTestId('context-menu-layer'));
    expect(screen.queryByRole('menu')).toBeNull();
  });
});
