import type { CSSProperties } from 'react';
import { APP_FONT_FAMILY } from '../theme/scales';
import { WORDMARK_LIP_DEPTH, WORDMARK_LIP_OPACITY, WORDMARK_LIP_RATIO } from './brand-marks';

/** The box a brand mark's drawing sits in. */
export function markBoxStyle(size: number): CSSProperties {
  return { width: size, height: size, lineHeight: 0, flexShrink: 0 };
}

/** The product name as the wordmark writes it: the second letter is set smaller. */
export const WORDMARK = 'Korvel';

/**
 * The wordmark's boxes: the outer box holds a faded copy of the text a little lower (the lip)
 * behind the text itself (front); `second` is the smaller second letter inside each text.
 */
export function wordmarkStyles({
  fontSize,
  color,
  scheme,
  fontFamily = APP_FONT_FAMILY,
}: {
  fontSize: number;
  color: string;
  scheme: 'light' | 'dark';
  fontFamily?: string;
}) {
  const text: CSSProperties = {
    fontFamily,
    fontWeight: 900,
    fontSize,
    color,
    letterSpacing: -0.026 * fontSize,
    lineHeight: 1.2,
    whiteSpace: 'pre',
  };
  return {
    outer: { position: 'relative', display: 'inline-flex' },
    lip: {
      position: 'absolute',
      left: 0,
      top: fontSize * WORDMARK_LIP_RATIO * WORDMARK_LIP_DEPTH,
      opacity: WORDMARK_LIP_OPACITY[scheme],
    },
    front: { position: 'relative' },
    text,
    second: { fontSize: 0.6 * fontSize },
  } satisfies Record<string, CSSProperties>;
}
