// The app's icons: one glyph of the solid icon font, named without its `fa-` prefix.
import './icon-font';
import type { CSSProperties } from 'react';

export function Icon({
  name,
  size,
  color,
  style,
}: {
  name: string;
  size: number;
  color: string;
  style?: CSSProperties;
}) {
  return <i aria-hidden className={`fa-solid fa-${name}`} style={{ fontSize: size, color, ...style }} />;
}
