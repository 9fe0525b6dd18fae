import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TypewriterText } from './typewriter-text';
import { preferReducedMotion } from '../../foundation/theme/reduced-motion-test-support';

let visibility: DocumentVisibilityState = 'visible';

function setVisibility(state: DocumentVisibilityState) {
  visibility = state;
  act(() => document.dispatchEvent(new Event('visibilitychange')));
}

const line = () => screen.getByTestId('typewriter').textContent;
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

beforeEach(() => {
  vi.useFakeTimers();
  visibility = 'visible';
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
  preferReducedMotion(false);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('the typewriter line', () => {
  it('types, holds the whole phrase, deletes and types the next, at its own pace', () => {
    render(<TypewriterText phrases={['ab', 'c']} />);
    // [ms since the previous step, what the line shows]
    const timeline: [number, string][] = [
      [0, '“ ▏”'],
      [54, '“ ▏”'],
      [1, '“a▏”'],
      [55, '“ab”'],
      [2599, '“ab”'],
      [1, '“ab▏”'],
      [28, '“a▏”'],
      [28, '“ ▏”'],
      [499, '“ ▏”'],
      [1, '“ ▏”'],
      [55, '“c”'],
      [2600, '“c▏”'],
    ];
    for (const [ms, shown] of timeline) {
      advance(ms);
      expect(line()).toBe(shown);
    }
  });

  it('waits on one timer while a phrase holds, and on none once a single phrase is typed', () => {
    render(<TypewriterText phrases={['ab', 'c']} />);
    advance(110);
    expect(line()).toBe('“ab”');
    expect(vi.getTimerCount()).toBe(1);
    cleanup();

    render(<TypewriterText phrases={['ab']} quoted={false} />);
    advance(110);
    expect(line()).toBe('ab');
    expect(vi.getTimerCount()).toBe(0);
  });

  it('rests while the page is hidden and goes on where it was once it shows again', () => {
    render(<TypewriterText phrases={['abc', 'd']} />);
    advance(55);
    setVisibility('hidden');
    expect(vi.getTimerCount()).toBe(0);
    advance(10_000);
    expect(line()).toBe('“a▏”');
    setVisibility('visible');
    advance(55);
    expect(line()).toBe('“ab▏”');
  });

  it('restarts from the first phrase on a new list, and goes on with the same texts in a new array', () => {
    const { rerender } = render(<TypewriterText phrases={['one', 'two']} />);
    advance(110);
    rerender(<TypewriterText phrases={['one', 'two']} />);
    expect(line()).toBe('“on▏”');
    rerender(<TypewriterText phrases={['new', 'two']} />);
    expect(line()).toBe('“ ▏”');
    advance(55);
    expect(line()).toBe('“n▏”');
  });

  it('shows whole phrases without a cursor under reduced motion', () => {
    preferReducedMotion(true);
    render(<TypewriterText phrases={['one', 'two']} />);
    expect(line()).toBe('“one”');
    advance(2600);
    expect(line()).toBe('“two”');
    advance(2600);
    expect(line()).toBe('“one”');
  });
});
