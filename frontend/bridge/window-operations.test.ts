// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from './fake-host-bridge';
import { applyCapturePanelPageChrome, namePageGround } from './page-chrome';
import {
  closeWindow,
  dismissCapturePanel,
  minimizeWindow,
  setWindowFullscreen,
  startWindowDrag,
} from './window-operations';

let fake: FakeHostBridge | null = null;
afterEach(() => {
  fake?.remove();
  fake = null;
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('window operations', () => {
  it('do nothing in a plain browser', () => {
    expect(() => {
      startWindowDrag();
      minimizeWindow();
      setWindowFullscreen(true);
      closeWindow();
    }).not.toThrow();
    const onHidden = vi.fn();
    expect(dismissCapturePanel(onHidden)).toBe(false);
    expect(onHidden).not.toHaveBeenCalled();
  });

  it('ask the current window at once and drop its refusals', async () => {
    fake = installFakeHostBridge({
      windowOperation: () => {
        throw 'window.start_dragging not allowed';
      },
    });
    startWindowDrag();
    minimizeWindow();
    setWindowFullscreen(true);
    closeWindow();
    expect(fake.windowOperations).toEqual([
      { operation: 'startDragging', args: [] },
      { operation: 'minimize', args: [] },
      { operation: 'setFullscreen', args: [true] },
      { operation: 'close', args: [] },
    ]);
    await settle();
  });
});

describe('dismissCapturePanel', () => {
  it('hides the capture window and then calls back once', async () => {
    fake = installFakeHostBridge({ label: 'capture' });
    const onHidden = vi.fn();
    expect(dismissCapturePanel(onHidden)).toBe(true);
    expect(fake.windowOperations).toEqual([{ operation: 'hide', args: [] }]);
    expect(onHidden).not.toHaveBeenCalled();
    await settle();
    expect(onHidden).toHaveBeenCalledTimes(1);
    expect(dismissCapturePanel()).toBe(true);
  });

  it('does not call back when the hide fails', async () => {
    fake = installFakeHostBridge({
      label: 'capture',
      windowOperation: () => {
        throw 'hide failed';
      },
    });
    const onHidden = vi.fn();
    expect(dismissCapturePanel(onHidden)).toBe(true);
    await settle();
    expect(onHidden).not.toHaveBeenCalled();
  });

  it('leaves the main window alone', () => {
    fake = installFakeHostBridge({ label: 'main' });
    expect(dismissCapturePanel()).toBe(false);
    expect(fake.windowOperations).toEqual([]);
  });
});

describe('applyCapturePanelPageChrome', () => {
  it('makes the document, body and root backgrounds transparent', () => {
    document.body.innerHTML = '<div id="root"></div>';
    document.documentElement.style.background = 'white';
    document.body.style.background = 'white';
    applyCapturePanelPageChrome();
    const root = document.getElementById('root')!;
    expect([document.documentElement, document.body, root].map((e) => e.style.background)).toEqual([
      'transparent',
      'transparent',
      'transparent',
    ]);
  });

  it('works without a root element', () => {
    document.body.innerHTML = '';
    expect(() => applyCapturePanelPageChrome()).not.toThrow();
    expect(document.body.style.background).toBe('transparent');
  });
});

describe('namePageGround', () => {
  it("names the ground as the page's one theme colour, and names it anew", () => {
    document.head.innerHTML = '';
    namePageGround('#1A1A1A');
    namePageGround('#EDE6D2');
    const named = [...document.head.querySelectorAll<HTMLMetaElement>('meta[name="theme-color"]')];
    expect(named.map((meta) => meta.content)).toEqual(['#EDE6D2']);
  });
});
