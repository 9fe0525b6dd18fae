import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EngravedLabel } from './engraved-text';

// Layout reports arrive when the engine chooses: a room may be reported again after the
// label has fitted itself to it (a re-observed element, a height change, a slower machine).
// A fake observer lets each case replay the reports in any order.
const observed = new Set<Element>();
let notify: ResizeObserverCallback = () => {};
class FakeResizeObserver {
  constructor(callback: ResizeObserverCallback) {
    notify = callback;
  }
  observe(element: Element) {
    observed.add(element);
  }
  unobserve(element: Element) {
    observed.delete(element);
  }
  disconnect() {
    observed.clear();
  }
}
vi.stubGlobal('ResizeObserver', FakeResizeObserver);

afterEach(cleanup);

function report(width: number) {
  act(() => {
    notify(
      [...observed].map((target) => ({ target, contentRect: { width } }) as unknown as ResizeObserverEntry),
      {} as ResizeObserver,
    );
  });
}

// 20 characters of Courier New at 14 px with 0.5 px spacing: 20 × 0.68 × 14 + 19 × 0.5.
const WHOLE = 199.9;

describe('EngravedLabel fitting to the room its view reports', () => {
  it.each([
    { reports: [100], drawn: '100', cut: true },
    { reports: [100, 100], drawn: '100', cut: true },
    { reports: [100, 100, 100], drawn: '100', cut: true },
    { reports: [150, 150], drawn: '150', cut: false },
    { reports: [100, 150, 150], drawn: '150', cut: false },
    { reports: [100, WHOLE], drawn: String(WHOLE), cut: false },
    { reports: [400], drawn: String(WHOLE), cut: false },
  ])('after reports $reports draws $drawn px wide', ({ reports, drawn, cut }) => {
    const { container } = render(
      <EngravedLabel text="Flexible width label" fontSize={14} fontFamily="Courier New" />,
    );
    for (const width of reports) report(width);
    const svg = container.querySelector('svg')!;
    expect(Number(svg.getAttribute('width'))).toBeCloseTo(Number(drawn), 6);
    expect(svg.querySelector('text')!.textContent!.endsWith('…')).toBe(cut);
  });
});
