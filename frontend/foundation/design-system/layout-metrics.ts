import { useMemo, useSyncExternalStore, type CSSProperties } from 'react';

/** Window width from which the wide layout with the side rail is used. */
export const TABLET_MIN_WIDTH = 700;
const SHORT_SCREEN_MAX_HEIGHT = 700;
/** Top padding of pages in the wide layout. */
export const TABLET_PAGE_TOP_PADDING = 44;
const PHONE_PAGE_TOP_TRIM = 20;
export const CONTENT_MAX_WIDTH = 700;

/** The centred content column of every page. */
export const contentColumnStyle: CSSProperties = {
  width: '100%',
  maxWidth: CONTENT_MAX_WIDTH,
  marginLeft: 'auto',
  marginRight: 'auto',
};

/**
 * A screen's scrolling page: the content column with the page's padding. The wide layout
 * fills the width beside the side rail; the narrow one keeps clear of the top inset and of
 * the tab bar below.
 */
export function pageColumnStyle(
  layout: Pick<ThemeLayoutMetrics, 'isTablet' | 'pageHorizontalPadding'>,
): CSSProperties {
  return {
    ...contentColumnStyle,
    maxWidth: layout.isTablet ? undefined : CONTENT_MAX_WIDTH,
    boxSizing: 'border-box',
    padding: layout.isTablet
      ? `${TABLET_PAGE_TOP_PADDING}px ${layout.pageHorizontalPadding}px 16px`
      : `max(calc(env(safe-area-inset-top, 0px) - ${PHONE_PAGE_TOP_TRIM}px), 12px) 16px 92px`,
  };
}

const clamp = (value: number, min: number, max: number) => Math.min(Math.max(value, min), max);

export interface ThemeLayoutMetrics {
  isTablet: boolean;
  isShortScreen: boolean;
  pageHorizontalPadding: number;
  sectionTopSpacing: number;
  controlHeightMd: number;
  controlFontMd: number;
  controlHorizontalPaddingMd: number;
}

/** Paddings, control sizes and breakpoints for a window size, in px. */
export function getThemeLayoutMetrics(width: number, height: number): ThemeLayoutMetrics {
  const isTablet = width >= TABLET_MIN_WIDTH;
  return {
    isTablet,
    isShortScreen: !isTablet && height <= SHORT_SCREEN_MAX_HEIGHT,
    pageHorizontalPadding: clamp(0.04 * width, 12, isTablet ? 40 : 20),
    sectionTopSpacing: clamp(0.02 * height, 10, 20),
    controlHeightMd: clamp(0.11 * width, 38, 46),
    controlFontMd: clamp(0.04 * width, 14, 16),
    controlHorizontalPaddingMd: clamp(0.06 * width, 18, 24),
  };
}

const subscribeToResize = (onChange: () => void) => {
  window.addEventListener('resize', onChange);
  return () => window.removeEventListener('resize', onChange);
};
// One text value, so the snapshot stays equal while the size does.
const windowSizeText = () => `${window.innerWidth}x${window.innerHeight}`;

/** The window's size in px, following resizes. */
export function useWindowSize(): { width: number; height: number } {
  const text = useSyncExternalStore(subscribeToResize, windowSizeText, () => '0x0');
  return useMemo(() => {
    const [width = 0, height = 0] = text.split('x').map(Number);
    return { width, height };
  }, [text]);
}

/** The layout metrics of the current window, recomputed when it is resized. */
export function useThemeLayout(): ThemeLayoutMetrics {
  const { width, height } = useWindowSize();
  return useMemo(() => getThemeLayoutMetrics(width, height), [width, height]);
}
