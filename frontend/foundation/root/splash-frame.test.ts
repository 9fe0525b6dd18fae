// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { splashFirstFrameMarkup, splashFirstFrameScript, startAfterFirstFrameScript } from './splash-frame';

let bridge: FakeHostBridge | undefined;

function runHeadScript({ stored, label }: { stored: string | null | Error; label?: string }) {
  if (stored instanceof Error) {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw stored;
    });
  } else if (stored !== null) {
    localStorage.setItem('korvel.theme.brandMark', stored);
  }
  if (label) bridge = installFakeHostBridge({ label });
  new Function(splashFirstFrameScript())();
  return document.documentElement.getAttribute('data-splash-mark');
}

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
  bridge?.remove();
  bridge = undefined;
  document.documentElement.removeAttribute('data-splash-mark');
});

describe("the splash's first frame in the page's document", () => {
  it.each([
    { case: 'nothing stored', stored: null, label: undefined, mark: 'ink' },
    { case: 'a stored mark', stored: 'split-sage-amber', label: 'main', mark: 'split-sage-amber' },
    { case: 'a mark of a later version', stored: 'neon', label: undefined, mark: 'ink' },
    { case: 'storage that cannot be read', stored: new Error('denied'), label: 'main', mark: 'ink' },
    { case: 'the capture panel', stored: 'sage', label: 'capture', mark: 'none' },
  ])('shows the mark the splash will show: $case', ({ stored, label, mark }) => {
    expect(runHeadScript({ stored, label })).toBe(mark);
  });

  it('holds every mark once, with definitions of its own', () => {
    const holder = document.createElement('div');
    holder.innerHTML = splashFirstFrameMarkup();
    const variants = [...holder.querySelectorAll('[data-variant]')].map((element) =>
      element.getAttribute('data-variant'),
    );
    expect(new Set(variants).size).toBe(10);
    const ids = [...holder.querySelectorAll('[id]')].map((element) => element.id);
    expect(new Set(ids).size).toBe(ids.length);
  });
});

describe('the bundle started after the first frame', () => {
  const importedBy = (html: string, { hidden = false, desktop = true } = {}) => {
    bridge?.remove();
    bridge = desktop ? installFakeHostBridge({ label: 'main' }) : undefined;
    document.body.innerHTML = html;
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue(hidden ? 'hidden' : 'visible');
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => frames.push(callback));
    vi.useFakeTimers();
    const imported: string[] = [];
    // The script's dynamic import, made observable.
    const script = startAfterFirstFrameScript('/assets/entry.js').replace(
      /import\(("[^"]+")\)/,
      'imported.push($1)',
    );
    new Function('imported', script)(imported);
    const afterFrame = () => {
      for (const callback of frames.splice(0)) callback(0);
      return imported.length;
    };
    return {
      now: imported.length,
      afterFrame,
      afterWait: () => (vi.advanceTimersByTime(1000), imported.length),
    };
  };

  afterEach(() => {
    vi.useRealTimers();
    document.body.innerHTML = '';
    bridge?.remove();
    bridge = undefined;
  });

  it('waits for the frame while the splash shows, once', () => {
    const started = importedBy(splashFirstFrameMarkup());
    expect(started.now).toBe(0);
    expect(started.afterFrame()).toBe(1);
    expect(started.afterWait()).toBe(1);
  });

  it('does not wait for a frame that cannot come', () => {
    expect(importedBy(splashFirstFrameMarkup(), { hidden: true }).now).toBe(1);
    expect(importedBy('<div></div>').now).toBe(1);
    // A plain browser draws its first frame without waiting for the bundle.
    expect(importedBy(splashFirstFrameMarkup(), { desktop: false }).now).toBe(1);
  });

  it('starts after a while when no frame comes', () => {
    expect(importedBy(splashFirstFrameMarkup()).afterWait()).toBe(1);
  });
});
