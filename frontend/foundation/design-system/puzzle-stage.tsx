import { animate, useMotionValue } from 'motion/react';
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type ReactNode,
} from 'react';
import { useReducedMotion } from '../theme/use-reduced-motion';

// The entrance of a tab screen: its cards ("pieces") slide in from alternating sides each
// time the screen comes into focus.

/** A return within this time is not a new entrance. */
const REFOCUS_GRACE_MS = 400;
/** Pieces that mount later than this after the entrance show in place. */
const LATE_PIECE_MS = 700;
/** A stage that is never ready plays its entrance this long after focus. */
const READY_WAIT_MS = 900;
const PIECE_DURATION_S = 0.26;
const PIECE_STAGGER_MS = 45;
const PIECE_STAGGER_CAP = 7;
const PIECE_EASE = [0.16, 1, 0.3, 1] as const;
const START_OFFSET_SHARE = 0.55;

interface Entrance {
  epoch: number;
  startedAt: number;
  ready: boolean;
  enabled: boolean;
}

const EntranceContext = createContext<Entrance>({ epoch: 0, startedAt: 0, ready: true, enabled: false });

// When each screen (by its address) last lost focus, so a quick return does not replay.
const lastBlurAt = new Map<string, number>();

/** Whether gaining focus now starts a new entrance. */
export function startsEntrance(blurredAt: number | undefined, now: number, reducedMotion: boolean): boolean {
  if (reducedMotion) return false;
  return blurredAt === undefined || now - blurredAt >= REFOCUS_GRACE_MS;
}

export type PiecePlan = { kind: 'in-place' } | { kind: 'animate'; delayMs: number };

/** What a piece does for an entrance, given how long ago it started and whether the stage is ready. */
export function planPiece(options: {
  enabled: boolean;
  epoch: number;
  playedEpoch: number;
  sinceStartMs: number;
  index: number;
  ready: boolean;
}): PiecePlan {
  const { enabled, epoch, playedEpoch, sinceStartMs, index, ready } = options;
  if (!enabled || epoch === 0 || playedEpoch === epoch || sinceStartMs > LATE_PIECE_MS)
    return { kind: 'in-place' };
  const stagger = PIECE_STAGGER_MS * Math.min(index, PIECE_STAGGER_CAP);
  const wait = ready ? 0 : Math.max(READY_WAIT_MS - sinceStartMs, 0);
  return { kind: 'animate', delayMs: wait + stagger };
}

/** Gives its pieces an entrance each time the screen comes into focus. */
export function PuzzleStage({ ready = true, children }: { ready?: boolean; children?: ReactNode }) {
  const reducedMotion = useReducedMotion();
  const [entrance, setEntrance] = useState({ epoch: 0, startedAt: 0 });

  useEffect(() => {
    const screen = window.location.pathname;
    const focus = () => {
      const now = performance.now();
      if (startsEntrance(lastBlurAt.get(screen), now, reducedMotion)) {
        setEntrance((current) => ({ epoch: current.epoch + 1, startedAt: now }));
      }
    };
    const blur = () => lastBlurAt.set(screen, performance.now());
    const onVisibility = () => (document.visibilityState === 'visible' ? focus() : blur());
    focus();
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      document.removeEventListener('visibilitychange', onVisibility);
      blur();
    };
    // Focus is read once per mount; reduced motion is consulted at that moment.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The same value while nothing changes, so pieces kept by their parents are not built again.
  const value = useMemo(
    () => ({ ...entrance, ready, enabled: !reducedMotion }),
    [entrance, ready, reducedMotion],
  );
  return <EntranceContext.Provider value={value}>{children}</EntranceContext.Provider>;
}

/**
 * One card of a stage: flies in from the left (even index) or the right (odd index). Its box is
 * a plain element whose opacity and offset the entrance writes as it runs: lists build many
 * pieces as they scroll, and most of them only ever show in place.
 */
export function PuzzlePiece({
  index,
  style,
  children,
}: {
  index: number;
  style?: CSSProperties;
  children?: ReactNode;
}) {
  const { epoch, startedAt, ready, enabled } = useContext(EntranceContext);
  const box = useRef<HTMLDivElement | null>(null);
  const progress = useMotionValue(1);
  const direction = index % 2 === 0 ? -1 : 1;
  const played = useRef(0);
  const readyAtStart = useRef(ready);

  // What the entrance shows at `value` of its progress (0 out of place, 1 in place), written
  // to the element only while it runs: a piece shown in place is never touched.
  const show = useCallback(
    (value: number) => {
      const element = box.current;
      if (!element) return;
      const offset = (1 - value) * direction * START_OFFSET_SHARE * window.innerWidth;
      element.style.opacity = value === 1 ? '' : String(value);
      element.style.transform = offset === 0 ? '' : `translateX(${offset}px)`;
    },
    [direction],
  );
  const settle = useCallback(() => {
    if (progress.get() === 1) return;
    progress.set(1);
    show(1);
  }, [progress, show]);

  useLayoutEffect(() => {
    const sinceStartMs = performance.now() - startedAt;
    const plan = planPiece({ enabled, epoch, playedEpoch: played.current, sinceStartMs, index, ready });
    played.current = epoch;
    if (plan.kind === 'in-place') {
      settle();
      return;
    }
    readyAtStart.current = ready;
    progress.set(0);
    show(0);
    const controls = animate(progress, 1, {
      duration: PIECE_DURATION_S,
      delay: plan.delayMs / 1000,
      ease: PIECE_EASE,
      onUpdate: show,
    });
    return () => controls.stop();
    // A new entrance decides; readiness changes are handled below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [epoch]);

  // A stage that becomes ready while its pieces wait starts them now, or, past the late
  // mark, shows them in place at once.
  useEffect(() => {
    if (!ready || readyAtStart.current || progress.get() !== 0) return;
    readyAtStart.current = true;
    const sinceStartMs = performance.now() - startedAt;
    if (sinceStartMs > LATE_PIECE_MS) {
      progress.stop();
      settle();
      return;
    }
    const stagger = (PIECE_STAGGER_MS * Math.min(index, PIECE_STAGGER_CAP)) / 1000;
    animate(progress, 1, { duration: PIECE_DURATION_S, delay: stagger, ease: PIECE_EASE, onUpdate: show });
  }, [ready, startedAt, index, progress, show, settle]);

  return (
    <div ref={box} style={style}>
      {children}
    </div>
  );
}
