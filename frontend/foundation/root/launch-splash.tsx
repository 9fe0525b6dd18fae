import { useCallback, useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import { BrandMark, BrandWordmark } from '../design-system/brand-mark';
import { resolveBrandMark } from '../design-system/brand-marks';
import { luminanceOf } from '../theme/color-math';
import { useTheme } from '../theme/theme-provider';
import { useThemeStore } from '../theme/theme-store';
import { useReducedMotion } from '../theme/use-reduced-motion';
import {
  LAYER_FRAMES,
  LAYER_NAMES,
  LAYER_TRACK,
  MARK_RADIUS,
  MARK_SIZE,
  SPLASH_GROUND,
  SPLASH_STYLES,
  WORDMARK_FONT_SIZE,
  type LayerName,
} from './splash-frame';
import { SPLASH_DONE_MS, SPLASH_REDUCED_MOTION_DONE_MS, SPLASH_TRACKS } from './splash-timeline';

/**
 * The launch splash of the main window and the browser: the brand mark and wordmark come in,
 * hold, and the whole splash fades. It reports done once, after the timeline or at the first
 * press, whichever comes first.
 */
export function LaunchSplash({ onDone }: { onDone: () => void }) {
  const theme = useTheme();
  const reducedMotion = useReducedMotion();
  const brandMarkKey = useThemeStore((state) => state.brandMark);
  const variant = resolveBrandMark(brandMarkKey);
  const fadeRef = useRef<HTMLDivElement>(null);
  const backgroundRef = useRef<HTMLDivElement>(null);
  const plateRef = useRef<HTMLDivElement>(null);
  const markRef = useRef<HTMLDivElement>(null);
  const wordmarkRef = useRef<HTMLDivElement>(null);
  const reported = useRef(false);
  const doneRef = useRef(onDone);
  useLayoutEffect(() => {
    doneRef.current = onDone;
  });

  // Reports done at most once: at the first press or when the timeline ends.
  const finish = useCallback(() => {
    if (reported.current) return;
    reported.current = true;
    doneRef.current();
  }, []);

  useEffect(() => {
    const running: Animation[] = [];
    const layers: Record<LayerName, RefObject<HTMLDivElement | null>> = {
      fade: fadeRef,
      background: backgroundRef,
      plate: plateRef,
      mark: markRef,
      wordmark: wordmarkRef,
    };
    if (!reducedMotion) {
      for (const layer of LAYER_NAMES) {
        const frames = LAYER_FRAMES[layer];
        const element = layers[layer].current;
        const track = SPLASH_TRACKS[LAYER_TRACK[layer]];
        if (!element || typeof element.animate !== 'function') continue;
        running.push(
          element.animate([frames(track.from), frames(track.to)], {
            delay: track.delay,
            duration: track.duration,
            easing: track.easing,
            fill: 'both',
          }),
        );
      }
    }
    const timer = setTimeout(finish, reducedMotion ? SPLASH_REDUCED_MOTION_DONE_MS : SPLASH_DONE_MS);
    return () => {
      clearTimeout(timer);
      for (const animation of running) {
        // A cancelled animation rejects its `finished` promise; nobody waits for it.
        animation.finished.catch(() => {});
        animation.cancel();
      }
    };
    // The timeline starts once, at mount.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const wordmarkColor = splashWordmarkColor(
    variant.paper,
    variant.die,
    theme.colors.background,
    theme.scheme,
  );

  return (
    <div role="button" aria-label="Korvel" data-launch-splash="" onClick={finish} style={SPLASH_STYLES.root}>
      <div ref={fadeRef} style={SPLASH_STYLES.fade}>
        <div ref={backgroundRef} style={SPLASH_STYLES.background(theme.colors.background)} />
        <div style={SPLASH_STYLES.column}>
          <div style={SPLASH_STYLES.markBox}>
            <div ref={plateRef} style={SPLASH_STYLES.plate} />
            <div ref={markRef} style={SPLASH_STYLES.mark}>
              <BrandMark size={MARK_SIZE} variant={variant} cornerRadius={MARK_RADIUS} />
            </div>
          </div>
          <div ref={wordmarkRef} style={SPLASH_STYLES.wordmark}>
            <BrandWordmark fontSize={WORDMARK_FONT_SIZE} color={wordmarkColor} />
          </div>
        </div>
      </div>
    </div>
  );
}

/**
 * Of the mark's paper and die colours, the one further in luminance from the ground (paper on
 * a tie); in the light scheme then the darker choice between it and #1A1A1A by the same rule.
 */
export function splashWordmarkColor(
  paper: string,
  die: string,
  ground: string,
  scheme: 'light' | 'dark',
): string {
  const distance = (color: string) => Math.abs(luminanceOf(color) - luminanceOf(ground));
  const fromMark = distance(die) > distance(paper) ? die : paper;
  if (scheme === 'dark') return fromMark;
  return distance(fromMark) > distance(SPLASH_GROUND) ? fromMark : SPLASH_GROUND;
}
