// Colour arithmetic of the theme. None of it throws: text that is not a six-digit hex
// colour passes through unchanged, or counts as luminance 0.

const SIX_DIGIT_HEX = /^#[0-9a-fA-F]{6}$/;

export function isSixDigitHex(color: string): boolean {
  return SIX_DIGIT_HEX.test(color.trim());
}

type Rgb = [number, number, number];

function rgbOf(hex: string): Rgb | null {
  const text = hex.trim();
  if (!SIX_DIGIT_HEX.test(text)) return null;
  const value = Number.parseInt(text.slice(1), 16);
  return [(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff];
}

const hexByte = (channel: number) => channel.toString(16).padStart(2, '0');
const toHex = ([r, g, b]: Rgb) => `#${hexByte(r)}${hexByte(g)}${hexByte(b)}`;
const clampByte = (value: number) => Math.min(255, Math.max(0, Math.round(value)));

/** Plain weighted brightness on raw channels, 0..1; anything but #RRGGBB is 0. */
export function luminanceOf(hex: string): number {
  const text = hex.trim().replace(/^#/, '');
  const rgb = text.length === 6 ? rgbOf(`#${text}`) : null;
  if (!rgb) return 0;
  const [r, g, b] = rgb;
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
}

/** WCAG 2 relative luminance of a six-digit hex colour. */
function relativeLuminance([r, g, b]: Rgb): number {
  const linear = (channel: number) => {
    const c = channel / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/** WCAG 2 contrast ratio of two six-digit hex colours; 1 when either is not one. */
export function contrastRatio(a: string, b: string): number {
  const rgbA = rgbOf(a);
  const rgbB = rgbOf(b);
  if (!rgbA || !rgbB) return 1;
  const [lighter, darker] = [relativeLuminance(rgbA), relativeLuminance(rgbB)].sort((x, y) => y - x);
  return (lighter! + 0.05) / (darker! + 0.05);
}

/** Colour `a` moved toward `b` by `t`; `a` unchanged unless both are six-digit hex. */
export function mixColors(a: string, b: string, t: number): string {
  const from = rgbOf(a);
  const to = rgbOf(b);
  if (!from || !to) return a;
  return toHex([0, 1, 2].map((i) => Math.round(from[i]! + (to[i]! - from[i]!) * t)) as Rgb);
}

/** Every channel scaled by `factor` and clamped; other input unchanged. */
export function shade(hex: string, factor: number): string {
  const rgb = rgbOf(hex);
  if (!rgb) return hex;
  return toHex(rgb.map((channel) => clampByte(channel * factor)) as Rgb);
}

/** #RRGGBB followed by the alpha byte (clamped to 0..1); any other colour unchanged. */
export function withAlpha(hex: string, alpha: number): string {
  const text = hex.trim();
  if (!SIX_DIGIT_HEX.test(text)) return hex;
  const clamped = Math.min(1, Math.max(0, alpha));
  return `${text}${hexByte(Math.round(255 * clamped))}`;
}

/**
 * A colour with its alpha multiplied by `opacity`, as rgba(); for drawing a shadow colour
 * at a shadow opacity. Colours it cannot read are returned unchanged.
 */
export function applyOpacity(color: string, opacity: number): string {
  const text = color.trim();
  const hex = /^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$/.exec(text);
  let rgba: [number, number, number, number] | null = null;
  if (hex) {
    const rgb = rgbOf(`#${hex[1]}`)!;
    rgba = [...rgb, hex[2] ? Number.parseInt(hex[2], 16) / 255 : 1];
  } else {
    const fn = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([\d.]+)\s*)?\)$/i.exec(text);
    if (fn) rgba = [Number(fn[1]), Number(fn[2]), Number(fn[3]), fn[4] === undefined ? 1 : Number(fn[4])];
  }
  if (!rgba) return color;
  const [r, g, b, a] = rgba;
  const alpha = Math.round(Math.min(1, Math.max(0, a * opacity)) * 1000) / 1000;
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}
