import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { splashFirstFrameMarkup, splashFirstFrameScript } from './splash-frame';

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
