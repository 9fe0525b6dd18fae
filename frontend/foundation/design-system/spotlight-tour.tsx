import { animate, motion, useMotionValue, useTransform } from 'motion/react';
import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { useTheme } from '../theme/theme-provider';
import { radii } from '../theme/scales';
import { useReducedMotion } from '../theme/use-reduced-motion';
import { hitArea } from './hit-area';
import { useSvgInstanceId } from './svg-ids';
import { Button } from './button';

// The spotlight overlay: the screen dimmed but for a rounded hole around one element, a
// pulsing ring around the hole and a card beside it.

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface SpotlightStep {
  key: string;
  title: string;
  body: string;
  rect?: Rect;
}

/** An element's window rectangle; nothing is called without one. */
export function measureSpotlightTarget(
  view: Element | null | undefined,
  callback: (rect: Rect) => void,
): void {
  const rect = view?.getBoundingClientRect?.();
  if (rect) callback({ x: rect.x, y: rect.y, width: rect.width, height: rect.height });
}

const HOLE_GROWTH = 4;
const CARD_GAP = 14;
const CARD_MARGIN = 12;
const CARD_MAX_WIDTH = 440;
const BOTTOM_RESERVE = 96;
/** The card's height until it has been laid out. */
const ASSUMED_CARD_HEIGHT = 150;

/** The hole around a target: its rectangle grown by 4 px on every side. */
export const spotlightHole = (rect: Rect): Rect => ({
  x: rect.x - HOLE_GROWTH,
  y: rect.y - HOLE_GROWTH,
  width: rect.width + 2 * HOLE_GROWTH,
  height: rect.height + 2 * HOLE_GROWTH,
});

/** Where the card goes: under the hole when it fits above the bottom limit, else above it. */
export function placeSpotlightCard(options: {
  hole: Rect;
  overlayWidth: number;
  overlayHeight: number;
  bottomInset?: number;
  cardHeight: number;
}): { left: number; top: number; width: number } {
  const { hole, overlayWidth, overlayHeight, bottomInset = 0, cardHeight } = options;
  const width = Math.min(CARD_MAX_WIDTH, overlayWidth - 2 * CARD_MARGIN);
  const centre = hole.x + hole.width / 2;
  const left = Math.min(Math.max(centre - width / 2, CARD_MARGIN), overlayWidth - width - CARD_MARGIN);
  const limit = overlayHeight - bottomInset - BOTTOM_RESERVE;
  const holeBottom = hole.y + hole.height;
  const below = limit - holeBottom > cardHeight + CARD_GAP;
  const wanted = below ? holeBottom + CARD_GAP : hole.y - CARD_GAP - cardHeight;
  const top = Math.max(Math.min(wanted, limit - cardHeight), CARD_GAP);
  return { left, top, width };
}

export interface SpotlightTourProps {
  visible: boolean;
  steps: readonly SpotlightStep[];
  onFinish: () => void;
  onSkipAll: () => void;
  onNeverShowAgain: () => void;
  onStepShown?: (key: string) => void;
  skipAllLabel: string;
  neverLabel: string;
  backLabel?: string;
  nextLabel?: string;
}

/** The pulsing ring: 900 ms out, 900 ms back, restarted at every step; still with reduced motion. */
function PulseRing({ hole, color }: { hole: Rect; color: string }) {
  const reducedMotion = useReducedMotion();
  const pulse = useMotionValue(0);
  const opacity = useTransform(pulse, [0, 1], [0.9, 0.15]);
  const scale = useTransform(pulse, [0, 1], [1, 1.06]);
  useEffect(() => {
    if (reducedMotion) return;
    const controls = animate(pulse, [0, 1, 0], {
      duration: 1.8,
      times: [0, 0.5, 1],
      ease: ['easeOut', 'easeIn'],
      repeat: Infinity,
    });
    return () => controls.stop();
  }, [pulse, reducedMotion]);
  return (
    <motion.div
      aria-hidden
      data-spotlight-ring=""
      style={{
        position: 'absolute',
        left: hole.x,
        top: hole.y,
        width: hole.width,
        height: hole.height,
        borderRadius: radii.chip,
        border: `2px solid ${color}`,
        boxSizing: 'border-box',
        pointerEvents: 'none',
        opacity: reducedMotion ? 0.9 : opacity,
        scale: reducedMotion ? 1 : scale,
      }}
    />
  );
}

/** The spotlight overlay of one tour. Steps are followed by key, so steps measured later never move it. */
export function SpotlightTour({
  visible,
  steps,
  onFinish,
  onSkipAll,
  onNeverShowAgain,
  onStepShown,
  skipAllLabel,
  neverLabel,
  backLabel = 'Back',
  nextLabel = 'Next',
}: SpotlightTourProps) {
  const theme = useTheme();
  const maskId = `spotlight-${useSvgInstanceId()}`;
  const shown = steps.filter((step) => step.rect !== undefined);
  const [currentKey, setCurrentKey] = useState<string | null>(null);
  const foundIndex = shown.findIndex((step) => step.key === currentKey);
  const index = foundIndex === -1 ? 0 : foundIndex;
  const step = shown[index];

  const overlayRef = useRef<HTMLDivElement>(null);
  const [overlay, setOverlay] = useState<Rect | null>(null);
  useLayoutEffect(() => {
    if (!visible) return;
    const measure = () => measureSpotlightTarget(overlayRef.current, setOverlay);
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [visible]);

  // The card's laid-out height, for the step it was measured at; a new step starts from the
  // assumed height until its card has been laid out.
  const cardRef = useRef<HTMLDivElement>(null);
  const [measuredCard, setMeasuredCard] = useState<{ key: string; height: number } | null>(null);
  const cardHeight =
    measuredCard && measuredCard.key === step?.key ? measuredCard.height : ASSUMED_CARD_HEIGHT;
  useLayoutEffect(() => {
    const height = cardRef.current?.getBoundingClientRect().height;
    if (step && height && Math.abs(height - cardHeight) > 0.5) setMeasuredCard({ key: step.key, height });
  }, [step, cardHeight, overlay, visible]);

  const stepShown = visible && step !== undefined ? step.key : null;
  useEffect(() => {
    if (stepShown !== null) onStepShown?.(stepShown);
    // Called once per step shown, not when the callback's identity changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [stepShown]);

  if (!visible || !step?.rect) return null;
  const origin = overlay ?? { x: 0, y: 0, width: window.innerWidth, height: window.innerHeight };
  const hole = spotlightHole({ ...step.rect, x: step.rect.x - origin.x, y: step.rect.y - origin.y });
  const card = placeSpotlightCard({
    hole,
    overlayWidth: origin.width,
    overlayHeight: origin.height || window.innerHeight,
    cardHeight,
  });
  const cardColor = theme.accentAt(0).fill;
  const cardInk = theme.inkOn(cardColor);
  const isFirst = index === 0;
  const isLast = index === shown.length - 1;
  const circle: CSSProperties = {
    width: 34,
    height: 34,
    borderRadius: 17,
    border: `1px solid ${cardInk}`,
    fontSize: 18,
    fontWeight: 700,
    lineHeight: 1,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    flexShrink: 0,
    cursor: 'pointer',
    fontFamily: theme.fonts.base,
  };
  const circleReach = hitArea(10, 1);
  const linkReach = hitArea(12);
  const link: CSSProperties = {
    background: 'none',
    border: 'none',
    padding: 0,
    fontFamily: theme.fonts.base,
    fontSize: 13,
    textDecoration: 'underline',
    color: cardInk,
    cursor: 'pointer',
  };

  return (
    <div
      ref={overlayRef}
      data-spotlight=""
      style={{ position: 'fixed', inset: 0, zIndex: 2000 }}
      // The overlay takes every touch; only the card's controls act.
      onPointerDown={(event) => event.stopPropagation()}
    >
      <svg width="100%" height="100%" style={{ position: 'absolute', inset: 0 }} aria-hidden>
        <defs>
          <mask id={maskId}>
            <rect width="100%" height="100%" fill="white" />
            <rect
              x={hole.x}
              y={hole.y}
              width={hole.width}
              height={hole.height}
              rx={radii.chip}
              fill="black"
            />
          </mask>
        </defs>
        <rect width="100%" height="100%" fill={theme.colors.shadow} opacity={0.82} mask={`url(#${maskId})`} />
      </svg>
      <PulseRing key={step.key} hole={hole} color={cardColor} />
      <div
        ref={cardRef}
        role="dialog"
        aria-label={step.title}
        style={{
          position: 'absolute',
          left: card.left,
          top: card.top,
          width: card.width,
          boxSizing: 'border-box',
          borderRadius: radii.card,
          padding: 14,
          display: 'flex',
          flexDirection: 'column',
          gap: 6,
          backgroundColor: cardColor,
          color: cardInk,
          fontFamily: theme.fonts.base,
        }}
      >
        <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
          <Button
            aria-label={backLabel}
            disabled={isFirst}
            onPress={() => setCurrentKey(shown[Math.max(index - 1, 0)]!.key)}
            className={circleReach.className}
            style={{
              ...circleReach.style,
              ...circle,
              color: cardInk,
              opacity: isFirst ? 0.25 : 1,
            }}
          >
            ‹
          </Button>
          <div style={{ flex: 1, minWidth: 0 }}>
            <div style={{ fontSize: 15, fontWeight: 700 }}>{step.title}</div>
            <div style={{ fontSize: 13, lineHeight: '18px', opacity: 0.85 }}>{step.body}</div>
          </div>
          <Button
            aria-label={nextLabel}
            onPress={() => (isLast ? onFinish() : setCurrentKey(shown[index + 1]!.key))}
            className={circleReach.className}
            style={{ ...circleReach.style, ...circle, backgroundColor: cardInk, color: cardColor }}
          >
            {isLast ? '✓' : '›'}
          </Button>
        </div>
        <div
          style={{
            display: 'flex',
            justifyContent: 'space-between',
            marginTop: 6,
            paddingTop: 8,
            borderTop: `0.5px solid ${cardInk}`,
          }}
        >
          <Button
            onPress={onSkipAll}
            className={linkReach.className}
            style={{ ...linkReach.style, ...link, fontWeight: 700, opacity: 0.95 }}
          >
            {skipAllLabel}
          </Button>
          <Button
            onPress={onNeverShowAgain}
            className={linkReach.className}
            style={{ ...linkReach.style, ...link, opacity: 0.75 }}
          >
            {neverLabel}
          </Button>
        </div>
        <div aria-hidden style={{ display: 'flex', gap: 4, marginTop: 2 }} data-spotlight-dots="">
          {shown.map((each, dot) => (
            <span
              key={each.key}
              style={{
                width: 5,
                height: 5,
                borderRadius: 3,
                backgroundColor: cardInk,
                opacity: dot === index ? 1 : 0.3,
              }}
            />
          ))}
        </div>
      </div>
    </div>
  );
}
