// The gestures of a word's card and row: a long press, and a swipe to the left that reveals a
// panel of actions. Presses that end a long press or a swipe are not presses.
import { useDrag } from '@use-gesture/react';
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useId,
  useRef,
  useState,
  useSyncExternalStore,
} from 'react';

const LONG_PRESS_MS = 220;
/**
 * A long press's timer that runs later than this after its time was held up by a busy page, and
 * the pointer may have been let go meanwhile, its release still waiting behind the timer.
 */
const HELD_UP_MS = 50;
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
  const frame = useRef<number | null>(null);
  const fired = useRef(false);
  const cancel = useCallback(() => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = null;
  }, []);
  useEffect(() => cancel, [cancel]);
  const handlers = {
    onPointerDown: (event: React.PointerEvent) => {
      fired.current = false;
      if (!onLongPress || event.button !== 0 || startsOnInnerButton(event)) return;
      cancel();
      const downAt = Date.now();
      const fire = () => {
        fired.current = true;
        onLongPress();
      };
      timer.current = setTimeout(() => {
        timer.current = null;
        if (Date.now() - downAt <= LONG_PRESS_MS + HELD_UP_MS) {
          fire();
          return;
        }
        // A release that came while the page was busy is handled before the next frame, and
        // cancels the press: a short click is not taken for a long press.
        frame.current = requestAnimationFrame(() => {
          frame.current = null;
          fire();
        });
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
 * The card whose panel moves or stands open, how far its content is moved left, and whether a
 * drag moves it.
 */
interface SwipeState {
  id: string | null;
  offset: number;
  dragging: boolean;
}

const CLOSED: SwipeState = { id: null, offset: 0, dragging: false };

/**
 * The swipe panels of a list's cards: one at a time is open or moving. The list recognises the
 * drag once for all its cards (see `useSwipeArea`) and each card reads its own state from here,
 * so a card costs no recogniser of its own however many the list builds.
 */
export class SwipePanels {
  private state: SwipeState = CLOSED;
  /** The card whose panel was left open, if any. */
  private openId: string | null = null;
  private readonly listeners = new Set<() => void>();
  /** True while a panel moves, and until the click that ends the drag has passed. */
  private moving = false;
  /** The card whose panel closed last, and when. */
  private closed = { id: null as string | null, at: 0 };

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  stateOf(id: string): SwipeState {
    return this.state.id === id ? this.state : CLOSED;
  }

  isOpen(id: string): boolean {
    return this.openId === id;
  }

  beginDrag() {
    this.moving = true;
  }

  endDrag() {
    // The click that ends the drag comes right after it; let it see the movement.
    setTimeout(() => {
      this.moving = false;
    }, 0);
  }

  /** A card's panel follows the drag; another card's open panel closes. */
  drag(id: string, offset: number) {
    if (this.openId !== null && this.openId !== id) this.settle(this.openId, false, 0);
    this.set({ id, offset, dragging: true });
  }

  /** A card's panel comes to rest open (`width` px) or closed. */
  settle(id: string, open: boolean, width: number) {
    if (open) {
      this.openId = id;
      this.set({ id, offset: width, dragging: false });
      return;
    }
    if (this.openId === id) {
      this.openId = null;
      this.closed = { id, at: performance.now() };
    }
    if (this.state.id === id) this.set(CLOSED);
  }

  close(id: string) {
    if (this.state.id === id || this.openId === id) this.settle(id, false, 0);
  }

  /** A card's presses are ignored while a panel moves and shortly after its own closed. */
  ignoresPress(id: string): boolean {
    return this.moving || (this.closed.id === id && performance.now() - this.closed.at < PRESS_QUIET_MS);
  }

  private set(next: SwipeState) {
    this.state = next;
    for (const listener of this.listeners) listener();
  }
}

export const SwipePanelsContext = createContext<SwipePanels | null>(null);

/**
 * The horizontal drag of a list's swipeable cards: bind it on the element that holds them. A
 * drag that starts on a card opens its panel `data-swipe-width` px wide at the right edge, or
 * closes it; a drag elsewhere, or on a card without a width, is left alone.
 */
export function useSwipeArea() {
  const [panels] = useState(() => new SwipePanels());
  const bind = useDrag(
    ({ first, last, movement: [mx], velocity: [vx], direction: [dx], cancel, tap, target, memo }) => {
      if (tap) return;
      let card = memo as { id: string; width: number; from: number } | undefined;
      if (first) {
        const element = (target as Element | null)?.closest?.('[data-swipe-id]');
        const id = element?.getAttribute('data-swipe-id');
        const width = Number(element?.getAttribute('data-swipe-width'));
        if (!id || !(width > 0)) {
          cancel();
          return;
        }
        card = { id, width, from: panels.isOpen(id) ? width : 0 };
        panels.beginDrag();
      }
      if (!card) return;
      const next = Math.min(card.width, Math.max(0, card.from - mx));
      if (!last) {
        panels.drag(card.id, next);
        return card;
      }
      const flicked = vx > 0.5;
      panels.settle(card.id, flicked ? dx < 0 : next > card.width / 2, card.width);
      panels.endDrag();
      return card;
    },
    { axis: 'x', filterTaps: true, pointer: { capture: false } },
  );
  return { panels, bind };
}

/**
 * A card's swipe panel `width` px wide, within the list's swipe area: `target` goes on the
 * sliding content; `offset` is how far it is moved left (0 closed, `width` open); `ignorePress`
 * is true while the panel moves and shortly after it closed. Outside a swipe area it stays closed.
 */
export function useSwipePanel(width: number, enabled: boolean) {
  const panels = useContext(SwipePanelsContext);
  const id = useId();
  const state = useSyncExternalStore(panels?.subscribe ?? noSubscription, () =>
    panels ? panels.stateOf(id) : CLOSED,
  );
  const close = useCallback(() => panels?.close(id), [panels, id]);
  const ignorePress = useCallback(() => panels?.ignoresPress(id) ?? false, [panels, id]);
  const target = { 'data-swipe-id': id, 'data-swipe-width': enabled ? width : undefined };
  return {
    target,
    offset: state.offset,
    dragging: state.dragging,
    isOpen: state.offset > 0,
    close,
    ignorePress,
  };
}

const noSubscription = () => () => {};
