// @vitest-environment happy-dom
import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PRESS_QUIET_MS, SwipePanels, useLongPress } from './press-gestures';

describe('the swipe panels of a list', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('keeps one panel open: dragging another card closes the open one', () => {
    const panels = new SwipePanels();
    panels.drag('a', 40);
    panels.settle('a', true, 108);
    expect([panels.isOpen('a'), panels.stateOf('a').offset]).toEqual([true, 108]);

    panels.drag('b', 10);
    expect([panels.isOpen('a'), panels.stateOf('a').offset]).toEqual([false, 0]);
    expect(panels.stateOf('b')).toEqual({ id: 'b', offset: 10, dragging: true });
    panels.settle('b', false, 108);
    expect(panels.stateOf('b').offset).toBe(0);
  });

  it("ignores a card's presses shortly after its own panel closed, and no other card's", () => {
    const panels = new SwipePanels();
    panels.drag('a', 50);
    panels.settle('a', true, 108);
    panels.close('a');
    expect([panels.ignoresPress('a'), panels.ignoresPress('b')]).toEqual([true, false]);
    vi.advanceTimersByTime(PRESS_QUIET_MS + 1);
    expect(panels.ignoresPress('a')).toBe(false);
  });

  it('ignores every press while a panel moves, until the click that ends the drag has passed', () => {
    const panels = new SwipePanels();
    panels.beginDrag();
    panels.drag('a', 20);
    expect(panels.ignoresPress('b')).toBe(true);
    panels.settle('a', false, 108);
    panels.endDrag();
    // The click comes in the same turn as the drag's end.
    expect(panels.ignoresPress('a')).toBe(true);
    vi.advanceTimersByTime(0);
    expect(panels.ignoresPress('b')).toBe(false);
  });

  it('tells a card only of changes to its own state', () => {
    const panels = new SwipePanels();
    const before = panels.stateOf('b');
    panels.drag('a', 30);
    expect(panels.stateOf('b')).toBe(before);
  });
});

describe('a long press', () => {
  beforeEach(() =>
    vi.useFakeTimers({
      toFake: ['setTimeout', 'clearTimeout', 'Date', 'requestAnimationFrame', 'cancelAnimationFrame'],
    }),
  );
  afterEach(() => vi.useRealTimers());

  const press = (target = document.createElement('div')) =>
    ({ button: 0, target, currentTarget: target }) as unknown as React.PointerEvent;

  // `heldUpMs`: how long the page is busy right after the pointer goes down, its timers and the
  // release waiting behind it.
  it.each([
    { pressed: 'held past its time', heldUpMs: 0, releasedAfterMs: 300, long: true },
    { pressed: 'let go before its time', heldUpMs: 0, releasedAfterMs: 150, long: false },
    {
      pressed: 'held past its time while the page was busy',
      heldUpMs: 600,
      releasedAfterMs: null,
      long: true,
    },
    { pressed: 'let go while the page was busy', heldUpMs: 600, releasedAfterMs: 100, long: false },
  ])('$pressed: long $long', ({ heldUpMs, releasedAfterMs, long }) => {
    const onLongPress = vi.fn();
    const { result } = renderHook(() => useLongPress(onLongPress));
    result.current.handlers.onPointerDown(press());
    if (heldUpMs > 0) {
      // The clock runs on while nothing is handled; then the due timer runs first.
      vi.setSystemTime(Date.now() + heldUpMs);
      vi.advanceTimersToNextTimer();
      if (releasedAfterMs !== null) result.current.handlers.onPointerUp();
    } else if (releasedAfterMs !== null) {
      vi.advanceTimersByTime(releasedAfterMs);
      result.current.handlers.onPointerUp();
    }
    vi.advanceTimersByTime(1000);
    expect(onLongPress).toHaveBeenCalledTimes(long ? 1 : 0);
    expect(result.current.endedLongPress()).toBe(long);
  });
});
