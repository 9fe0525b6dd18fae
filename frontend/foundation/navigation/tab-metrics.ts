// Geometry of the floating tab bar of narrow windows and of the side rail of wide ones.

export const TAB_BAR_HEIGHT = 56;
/** Gap under the bar, added to the safe-area bottom inset. */
export const TAB_BAR_BOTTOM = 15;
const TAB_BAR_MAX_WIDTH = 480;
export const TAB_BAR_ITEM_COUNT = 5;
export const RAIL_WIDTH = 84;

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Horizontal margin of the bar: a small share of the width, more once the bar is at its widest. */
export function resolveTabBarMargin(width: number): number {
  return Math.max(0.026 * width, (width - TAB_BAR_MAX_WIDTH) / 2);
}

/** The bar's rectangle in a window of that size. */
export function resolveTabBarRect(width: number, height: number, bottomInset: number): Rect {
  const margin = resolveTabBarMargin(width);
  return {
    x: margin,
    y: height - (TAB_BAR_HEIGHT + TAB_BAR_BOTTOM + bottomInset),
    width: width - 2 * margin,
    height: TAB_BAR_HEIGHT,
  };
}

/** The rectangle of one tab's button inside the bar; the help tours point at it. */
export function resolveTabItemRect(width: number, height: number, bottomInset: number, index: number): Rect {
  const bar = resolveTabBarRect(width, height, bottomInset);
  const slot = bar.width / TAB_BAR_ITEM_COUNT;
  const inset = 0.12 * slot;
  return { x: bar.x + slot * index + inset, y: bar.y, width: slot - 2 * inset, height: TAB_BAR_HEIGHT };
}
