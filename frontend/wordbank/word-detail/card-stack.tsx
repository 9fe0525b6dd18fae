// A stack of cards, one in front and the others behind it: the front card is measured so the
// cards behind take its height, the mouse wheel over the stack and a vertical drag of the front
// card go to the next or previous card. The word's sections and a phrase's cards both use it.
import { useDrag } from '@use-gesture/react';
import { animate, motion, useMotionValue, type MotionValue } from 'motion/react';
import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type Dispatch,
  type HTMLAttributes,
  type ReactNode,
  type SetStateAction,
} from 'react';
import { useReducedMotion } from '../../foundation/theme/use-reduced-motion';
import {
  cardPlacement,
  clampDrag,
  createWheelStepper,
  drawOrder,
  frontAfterDrag,
  stackHeight,
  UNMEASURED_FRONT_HEIGHT,
} from './word-detail-model';

export interface CardStackOptions {
  count: number;
  firstFront: number;
  /** The front card is never drawn shorter than this. */
  minFront: number;
  /** How far the pointer moves before a press becomes a drag. */
  dragThreshold: number;
  /** The spring that brings the front card back after a drag. */
  spring: { stiffness: number; damping: number };
  /** Which drags are reported to `onDragActiveChange`: touch drags only, or every drag. */
  reportedDrags: 'touch' | 'all';
  onDragActiveChange?: (active: boolean) => void;
  /** Called when a drag brings another card to the front. */
  onDragMove?: () => void;
}

export interface CardStack extends CardStackOptions {
  front: number;
  setFront: Dispatch<SetStateAction<number>>;
  /** The front card's measured height, which the cards behind take. */
  frontHeight: number;
  setFrontHeight: (height: number) => void;
  /** Card indexes in drawing order: the cards behind from the farthest, then the front. */
  order: number[];
  /** The card behind the pointer (a mouse), lifted a little. */
  hovered: number | null;
  hoverHandlers: (index: number) => Pick<HTMLAttributes<HTMLElement>, 'onPointerEnter' | 'onPointerLeave'>;
  /** The front card's offset while dragged; the card that comes to the front springs back from it. */
  dragY: MotionValue<number>;
  reducedMotion: boolean;
}

export function useCardStack(options: CardStackOptions): CardStack {
  const [front, setFront] = useState(options.firstFront);
  const [frontHeight, setFrontHeight] = useState(UNMEASURED_FRONT_HEIGHT);
  const [hovered, setHovered] = useState<number | null>(null);
  const dragY = useMotionValue(0);
  const reducedMotion = useReducedMotion();
  return {
    ...options,
    front,
    setFront,
    frontHeight,
    setFrontHeight,
    order: drawOrder(front, options.count),
    hovered,
    hoverHandlers: (index) => ({
      onPointerEnter: (event) => event.pointerType === 'mouse' && setHovered(index),
      onPointerLeave: () => setHovered((current) => (current === index ? null : current)),
    }),
    dragY,
    reducedMotion,
  };
}

/** What sets one stack's cards apart from another's: their tone, padding, edge and shadow. */
export interface StackCardLook {
  fill: string;
  ink: string;
  padding: CSSProperties['padding'];
  boxShadow: string;
  border?: CSSProperties['border'];
}

// A card behind lifts while the pointer is over it, a little faster than it settles back.
const HOVER_LIFT = 10;
const liftEase = (lifting: boolean) => `transform ${lifting ? 130 : 110}ms cubic-bezier(0.5, 1, 0.89, 1)`;

/**
 * The card with `index`, drawn `n`-th: at its place in the stack, as high as the front card
 * when it is behind it, and lifted while hovered.
 */
export function stackCardStyle(
  stack: CardStack,
  index: number,
  n: number,
  look: StackCardLook,
): CSSProperties {
  const place = cardPlacement(n, stack.count);
  const isFront = index === stack.front;
  const isHovered = stack.hovered === index;
  return {
    position: 'absolute',
    top: place.top,
    left: place.inset,
    right: place.inset,
    zIndex: place.zIndex,
    minHeight: isFront ? stack.minFront : undefined,
    height: isFront ? undefined : stack.frontHeight,
    boxSizing: 'border-box',
    padding: look.padding,
    borderRadius: 20,
    backgroundColor: look.fill,
    color: look.ink,
    border: look.border,
    boxShadow: look.boxShadow,
    overflow: 'hidden',
    cursor: isFront ? 'grab' : 'pointer',
    transition: stack.reducedMotion
      ? undefined
      : `top 260ms ease-out, left 260ms ease-out, right 260ms ease-out, ${liftEase(isHovered)}`,
    transform: `translateY(${!isFront && isHovered ? -HOVER_LIFT : 0}px)`,
    userSelect: 'none',
  };
}

/** The stack's frame: as tall as the drawn cards, taking the wheel. */
export function CardStackFrame({ stack, children }: { stack: CardStack; children: ReactNode }) {
  const { count, setFront } = stack;
  // The page must not scroll while the stack takes the wheel, so the listener is not passive.
  const frameRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = frameRef.current;
    if (!element) return;
    const stepper = createWheelStepper();
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const step = stepper.push(event.deltaX, event.deltaY, event.timeStamp || performance.now());
      if (step !== 0) setFront((current) => (current + step + count) % count);
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [count, setFront]);
  const height = stackHeight(stack.frontHeight, count, stack.minFront);
  return (
    <div ref={frameRef} style={{ position: 'relative', height, touchAction: 'pan-x' }}>
      {children}
    </div>
  );
}

/** The card in front: measured, and dragged up or down to change cards. */
export function FrontCard({
  stack,
  style,
  children,
  ...data
}: {
  stack: CardStack;
  style: CSSProperties;
  children: ReactNode;
} & Record<`data-${string}`, string>) {
  const { front, setFront, count, minFront, setFrontHeight, dragY, reducedMotion } = stack;

  const cardRef = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = cardRef.current;
    if (!element) return;
    const measure = () => setFrontHeight(Math.max(element.offsetHeight || UNMEASURED_FRONT_HEIGHT, minFront));
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [front, minFront, setFrontHeight]);

  const bindDrag = useDrag(
    ({ first, last, movement: [, my], velocity: [, vy], direction: [, dy], cancel, event }) => {
      if ('button' in event && (event as PointerEvent).button > 0) {
        cancel();
        return;
      }
      const isTouch = 'pointerType' in event && (event as PointerEvent).pointerType === 'touch';
      const reported = stack.reportedDrags === 'all' || isTouch;
      if (first && reported) stack.onDragActiveChange?.(true);
      if (!last) {
        dragY.set(clampDrag(my));
        return;
      }
      if (reported) stack.onDragActiveChange?.(false);
      const next = frontAfterDrag(front, my, vy * dy, count);
      if (next !== front) {
        stack.onDragMove?.();
        setFront(next);
      }
      if (reducedMotion) dragY.set(0);
      else animate(dragY, 0, { type: 'spring', ...stack.spring });
    },
    { axis: 'y', threshold: stack.dragThreshold, filterTaps: true, pointer: { buttons: 1 } },
  );

  return (
    <motion.div
      ref={cardRef}
      {...data}
      data-front=""
      {...(bindDrag() as object)}
      style={{ ...style, y: dragY, touchAction: 'none' } as never}
    >
      {children}
    </motion.div>
  );
}
