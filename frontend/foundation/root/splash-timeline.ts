// The launch splash's timeline, in ms after it mounts. All four values run in parallel.

interface Track {
  from: number;
  to: number;
  delay: number;
  duration: number;
  /** A CSS easing function. */
  easing: string;
}

const QUAD_OUT = 'cubic-bezier(0.5, 1, 0.89, 1)';
const QUAD_IN = 'cubic-bezier(0.11, 0, 0.5, 0)';

export const SPLASH_TRACKS = {
  background: { from: 0, to: 1, delay: 0, duration: 120, easing: QUAD_OUT },
  mark: { from: 0, to: 1, delay: 60, duration: 300, easing: 'cubic-bezier(0.2, 0, 0, 1)' },
  wordmark: { from: 0, to: 1, delay: 200, duration: 220, easing: QUAD_OUT },
  fade: { from: 1, to: 0, delay: 680, duration: 250, easing: QUAD_IN },
} as const satisfies Record<string, Track>;

const HOLD_MS = 260;
const FADE_MS = SPLASH_TRACKS.fade.duration;
const end = (track: Track) => track.delay + track.duration;

/** Mark and wordmark in place, a hold, then the fade: 930 ms. */
export const SPLASH_TOTAL_MS =
  Math.max(end(SPLASH_TRACKS.mark), end(SPLASH_TRACKS.wordmark)) + HOLD_MS + FADE_MS;
/** When the splash reports done. */
export const SPLASH_DONE_MS = SPLASH_TOTAL_MS + 120;
/** When it reports done with reduced motion, where nothing animates. */
export const SPLASH_REDUCED_MOTION_DONE_MS = HOLD_MS + FADE_MS + 400;
