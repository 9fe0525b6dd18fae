import type { CSSProperties } from 'react';
import { applyOpacity } from './color-math';
import type { CardSurfaceStyle, HardShadowStyle, TextShadowStyle, ToneSurfaceStyle } from './theme-object';

type ThemeStyle =
  | HardShadowStyle
  | TextShadowStyle
  | CardSurfaceStyle
  | ToneSurfaceStyle
  | Partial<HardShadowStyle & TextShadowStyle & CardSurfaceStyle>;

/**
 * The web view's form of a theme style record: shadows become box-shadow / text-shadow
 * (the shadow opacity folded into the colour), borders get a solid style, the press offset
 * becomes a transform. `elevation` has no meaning here and is dropped.
 */
export function toCssStyle(style: ThemeStyle): CSSProperties {
  const s = style as Partial<HardShadowStyle & TextShadowStyle & CardSurfaceStyle>;
  const css: CSSProperties = {};
  if (s.backgroundColor !== undefined) css.backgroundColor = s.backgroundColor;
  if (s.borderWidth !== undefined) {
    css.borderWidth = `${s.borderWidth}px`;
    css.borderStyle = 'solid';
  }
  if (s.borderColor !== undefined) css.borderColor = s.borderColor;
  if (s.shadowColor !== undefined) {
    const { width = 0, height = 0 } = s.shadowOffset ?? {};
    const color = applyOpacity(s.shadowColor, s.shadowOpacity ?? 1);
    css.boxShadow = `${width}px ${height}px ${s.shadowRadius ?? 0}px ${color}`;
  }
  if (s.textShadowColor !== undefined) {
    const { width = 0, height = 0 } = s.textShadowOffset ?? {};
    css.textShadow = `${width}px ${height}px ${s.textShadowRadius ?? 0}px ${s.textShadowColor}`;
  }
  const translateY = s.transform?.[0]?.translateY;
  if (translateY !== undefined) css.transform = `translateY(${translateY}px)`;
  return css;
}
