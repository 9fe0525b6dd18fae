import type { CSSProperties } from 'react';
import { CAPTURE_WINDOW_LABEL } from '../../bridge/desktop-shell';
import { markBoxStyle, WORDMARK, wordmarkStyles } from '../design-system/brand-mark-styles';
import {
  BRAND_MARK_KEYS,
  BRAND_MARKS,
  buildBrandMarkSvg,
  DEFAULT_BRAND_MARK,
} from '../design-system/brand-marks';
import { APP_FONT_FAMILY } from '../theme/scales';
import { THEME_STORAGE_KEYS } from '../theme/theme-storage';
import { SPLASH_TRACKS } from './splash-timeline';

// The launch splash's layout, shared by the splash itself and by its first frame written into
// the page's document, which the window can draw before any script has run.

export const SPLASH_GROUND = '#1A1A1A';
export const MARK_SIZE = 132;
export const MARK_RADIUS = 29.568;
export const WORDMARK_FONT_SIZE = 34;

type TrackName = keyof typeof SPLASH_TRACKS;
export type LayerName = 'fade' | 'background' | 'plate' | 'mark' | 'wordmark';
export const LAYER_NAMES: readonly LayerName[] = ['fade', 'background', 'plate', 'mark', 'wordmark'];

/** Keyframes of each layer as its track's value goes from `from` to `to`. */
export const LAYER_FRAMES: Record<LayerName, (value: number) => Keyframe> = {
  fade: (value) => ({ opacity: value }),
  background: (value) => ({ opacity: value }),
  plate: (value) => ({ opacity: 1 - value, transform: `translateY(${12 * (1 - value)}px)` }),
  mark: (value) => ({ transform: `translateY(${-6 * (1 - value)}px)` }),
  wordmark: (value) => ({ opacity: value, transform: `translateY(${6 * (1 - value)}px)` }),
};
export const LAYER_TRACK: Record<LayerName, TrackName> = {
  fade: 'fade',
  background: 'background',
  plate: 'mark',
  mark: 'mark',
  wordmark: 'wordmark',
};

const cover: CSSProperties = { position: 'absolute', inset: 0 };

/** The style of each element of the splash, before its timeline starts. */
export const SPLASH_STYLES = {
  root: { ...cover, position: 'fixed', zIndex: 20000, cursor: 'default' },
  fade: {
    ...cover,
    backgroundColor: SPLASH_GROUND,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  },
  background: (color: string): CSSProperties => ({ ...cover, backgroundColor: color }),
  column: { position: 'relative', display: 'flex', flexDirection: 'column', alignItems: 'center' },
  markBox: { position: 'relative', width: MARK_SIZE, height: MARK_SIZE },
  plate: { ...cover, borderRadius: MARK_RADIUS, backgroundColor: 'rgba(0,0,0,0.55)', opacity: 0 },
  mark: { position: 'relative' },
  wordmark: { marginTop: 26 },
} as const satisfies Record<string, CSSProperties | ((color: string) => CSSProperties)>;

/** A style object as the text of a `style` attribute; lengths are pixels, as in React. */
function styleText(style: CSSProperties | Keyframe): string {
  const unitless = new Set(['opacity', 'zIndex', 'lineHeight', 'fontWeight', 'flexShrink']);
  return Object.entries(style)
    .filter(([, value]) => value !== undefined && value !== null)
    .map(([name, value]) => {
      const property = name.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);
      const text =
        typeof value === 'number' && !unitless.has(name) && value !== 0 ? `${value}px` : String(value);
      return `${property}:${text}`;
    })
    .join(';');
}

/** A layer's style at the first frame of the timeline. */
function firstFrameOf(layer: LayerName, base: CSSProperties = {}): CSSProperties {
  const track = SPLASH_TRACKS[LAYER_TRACK[layer]];
  return { ...base, ...(LAYER_FRAMES[layer](track.from) as CSSProperties) };
}

const FIRST_FRAME_ATTRIBUTE = 'data-splash-first-frame';
const MARK_ATTRIBUTE = 'data-splash-mark';
/** How long the bundle waits for the first animation frame at most. */
const FIRST_FRAME_WAIT_MS = 1000;

/**
 * The splash's first frame as markup for the page's root element: every mark variant, of which
 * the learner's shows; the wordmark is in place but not yet visible. The interface replaces it
 * with the splash itself when it first renders. With reduced motion nothing is offset.
 */
export function splashFirstFrameMarkup(): string {
  const marks = BRAND_MARK_KEYS.map((key) => {
    const svg = buildBrandMarkSvg({
      variant: BRAND_MARKS[key],
      size: MARK_SIZE,
      fontFamily: APP_FONT_FAMILY,
      cornerRadius: MARK_RADIUS,
      idSuffix: `first-frame-${key}`,
    });
    return `<div data-variant="${key}" style="${styleText(markBoxStyle(MARK_SIZE))}">${svg}</div>`;
  }).join('');
  // The wordmark is drawn at opacity 0 at first; only its size matters here.
  const wordmark = wordmarkStyles({ fontSize: WORDMARK_FONT_SIZE, color: SPLASH_GROUND, scheme: 'dark' });
  const text = (style: CSSProperties) =>
    `<span style="${styleText(style)}">${WORDMARK[0]}<span style="${styleText(wordmark.second)}">${WORDMARK[1]}</span>${WORDMARK.slice(2)}</span>`;
  return (
    `<div ${FIRST_FRAME_ATTRIBUTE} aria-hidden="true" style="${styleText(SPLASH_STYLES.root)}">` +
    `<div style="${styleText(firstFrameOf('fade', SPLASH_STYLES.fade))}">` +
    `<div style="${styleText(firstFrameOf('background', SPLASH_STYLES.background(SPLASH_GROUND)))}"></div>` +
    `<div style="${styleText(SPLASH_STYLES.column)}">` +
    `<div style="${styleText(SPLASH_STYLES.markBox)}">` +
    `<div data-layer="plate" style="${styleText(firstFrameOf('plate', SPLASH_STYLES.plate))}"></div>` +
    `<div data-layer="mark" style="${styleText(firstFrameOf('mark', SPLASH_STYLES.mark))}">${marks}</div>` +
    `</div>` +
    `<div data-layer="wordmark" style="${styleText(firstFrameOf('wordmark', SPLASH_STYLES.wordmark))}">` +
    `<div style="${styleText(wordmark.outer)}">` +
    `<div aria-hidden="true" style="${styleText(wordmark.lip)}">${text(wordmark.text)}</div>` +
    `<div style="${styleText(wordmark.front)}">${text(wordmark.text)}</div>` +
    `</div></div></div></div></div>`
  );
}

/**
 * The first frame's stylesheet: the learner's mark shows (chosen by `splashFirstFrameScript`),
 * nothing moves with reduced motion, and the capture panel never shows the frame.
 */
export function splashFirstFrameStyle(): string {
  const frame = `[${FIRST_FRAME_ATTRIBUTE}]`;
  const variants = BRAND_MARK_KEYS.map(
    (key) => `html[${MARK_ATTRIBUTE}="${key}"] ${frame} [data-variant="${key}"]{display:block}`,
  ).join('');
  return (
    `${frame} [data-variant]{display:none}${variants}` +
    `html[${MARK_ATTRIBUTE}="none"] ${frame}{display:none}` +
    `@media (prefers-reduced-motion: reduce){${frame} [data-layer]{transform:none!important}` +
    `${frame} [data-layer="plate"]{opacity:0!important}}`
  );
}

/**
 * Run in the page's head before its body is parsed: picks the learner's mark from local
 * storage (an unknown or unreadable key gets the default mark, as the splash does), or hides the
 * frame in the capture panel, whose window the host names in the object it injects.
 */
export function splashFirstFrameScript(): string {
  const keys = JSON.stringify(BRAND_MARK_KEYS);
  return (
    `(function(){var mark=${JSON.stringify(DEFAULT_BRAND_MARK)};` +
    `try{var b=window.hostBridge,w=b&&b.webviewWindow;` +
    `if(w&&w.getCurrentWebviewWindow().label===${JSON.stringify(CAPTURE_WINDOW_LABEL)})mark='none';}catch(e){}` +
    `if(mark!=='none'){try{var k=localStorage.getItem(${JSON.stringify(THEME_STORAGE_KEYS.brandMark)});` +
    `if(${keys}.indexOf(k)>=0)mark=k;}catch(e){}}` +
    `document.documentElement.setAttribute(${JSON.stringify(MARK_ATTRIBUTE)},mark);})();`
  );
}

/**
 * Starts the script bundle at `src` (an inline module at the end of the page's body). In the
 * desktop host's windows, after the page's first animation frame, so that the frame drawing the
 * splash's first frame is not held back by the bundle's work, which takes the page's thread for
 * a good while; at once where no frame is to come (the frame is not shown, as in the capture
 * panel, or the page is hidden) and in a plain browser.
 */
export function startAfterFirstFrameScript(src: string): string {
  const frame = `document.querySelector('[${FIRST_FRAME_ATTRIBUTE}]')`;
  return (
    `var started=false;function start(){if(started)return;started=true;import(${JSON.stringify(src)});}` +
    `var frame=${frame};` +
    `if(!window.hostBridge||!frame||getComputedStyle(frame).display==='none'||document.visibilityState==='hidden')start();` +
    `else{requestAnimationFrame(start);setTimeout(start,${FIRST_FRAME_WAIT_MS});}`
  );
}
