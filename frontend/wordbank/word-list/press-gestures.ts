// The gestures of a word's card and row: a long press, and a swipe to the left that reveals a
// panel of actions. Presses that end a long press or a swipe are not presses.
import { useDrag } from '@use-gesture/react';
import { useCallback, useEffect, useRef, useState } from 'react';

export const LONG_PRESS_MS = 220;
/** After the swipe panel closes, presses are ignored this long. */
export const PRESS_QUIET_MS = 120;

/**
 * Whether a pointer went down on a button inside the element whose handler sees it: the
 * button's own press, not the card's. The card's handlers ask this instead of the button
 * stopping the event, because the swipe must still see the press as a tap: a swipe that never
 * saw the pointer go down swallows the click that follows.
 */
export function startsOnInnerButton(event: React.PointerEvent): boolean {
  const button = (event.target as Element).closest('button');
  return button !== null && button !== event.currentTarget && event.currentTarget.contains(button);
}

/** Pointer handlers that call `onLongPress` after the pointer has stayed down long enough. */
export function useLongPress(onLongPress: (() => void) | undefined) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const fired = useRef(false);
  const cancel = useCallback(() => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  }, []);
  useEffect(() => cancel, [cancel]);
  const handlers = {
    onPointerDown: (event: React.PointerEvent) => {
      fired.current = false;
      if (!onLongPress || event.button !== 0 || startsOnInnerButton(event)) return;
      cancel();
      timer.current = setTimeout(() => {
        timer.current = null;
        fired.current = true;
        onLongPress();
      }, LONG_PRESS_MS);
    },
    onPointerUp: cancel,
    onPointerLeave: cancel,
    onPointerCancel: cancel,
    onContextMenu: (event: React.MouseEvent) => {
      if (onLongPress) event.preventDefault();
    },
  };
  /** Whether the press now ending was a long press (asked once per press). */
  const endedLongPress = useCallback(() => {
    const was = fired.current;
    fired.current = false;
    return was;
  }, []);
  return { handlers, endedLongPress, cancel };
}

/**
 * A horizontal swipe that opens a panel `width` px wide at the right edge. `offset` is how far
 * the content is moved left (0 closed, `width` open); `ignorePress` is true while the panel
 * moves and shortly after it closed.
 */
export function useSwipePanel(width: number, enabled: boolean) {
  const [offset, setOffset] = useState(0);
  const [dragging, setDragging] = useState(false);
  const moving = useRef(false);
  const closedAt = useRef(0);
  const openRef = useRef(false);

  const settle = useCallback(
    (open: boolean) => {
      if (openRef.current && !open) closedAt.current = performance.now();
      openRef.current = open;
      setOffset(open ? width : 0);
    },
    [width],
  );

  const bind = useDrag(
    ({ first, last, movement: [mx], velocity: [vx], direction: [dx], cancel, tap }) => {
      if (!enabled) {
        cancel();
        return;
      }
      if (tap) return;
      if (first) {
        moving.current = true;
        setDragging(true);
      }
      const start = openRef.current ? width : 0;
      const next = Math.min(width, Math.max(0, start - mx));
      if (!last) {
        setOffset(next);
        return;
      }
      const flicked = vx > 0.5;
      settle(flicked ? dx < 0 : next > width / 2);
      setDragging(false);
      // The click that ends the drag comes right after this; let it see the movement.
      setTimeout(() => {
        moving.current = false;
      }, 0);
    },
    { axis: 'x', filterTaps: true, pointer: { capture: false } },
  );

  const close = useCallback(() => settle(false), [settle]);
  const ignorePress = useCallback(
    () => moving.current || performance.now() - closedAt.current < PRESS_QUIET_MS,
    [],
  );
  return { bind, offset, dragging, isOpen: offset > 0, close, ignorePress };
}
