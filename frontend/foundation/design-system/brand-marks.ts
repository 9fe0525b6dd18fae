import { escapeMarkup } from './svg-ids';

// The product mark: a tile with a milled paper disc, the initial "K" and a notch bar under it,
// in ten colour variants. The host's application icons use the same keys.

export enum BrandMarkKey {
  Ink = 'ink',
  Paper = 'paper',
  Crimson = 'crimson',
  Indigo = 'indigo',
  Sage = 'sage',
  SplitCrimsonIndigo = 'split-crimson-indigo',
  SplitIndigoSage = 'split-indigo-sage',
  SplitSageAmber = 'split-sage-amber',
  SplitAmberPaper = 'split-amber-paper',
  SplitInkCrimson = 'split-ink-crimson',
}

/** Display order of the picker. */
export const BRAND_MARK_KEYS: readonly BrandMarkKey[] = [
  BrandMarkKey.Ink,
  BrandMarkKey.Sage,
  BrandMarkKey.Paper,
  BrandMarkKey.Crimson,
  BrandMarkKey.Indigo,
  BrandMarkKey.SplitCrimsonIndigo,
  BrandMarkKey.SplitIndigoSage,
  BrandMarkKey.SplitSageAmber,
  BrandMarkKey.SplitAmberPaper,
  BrandMarkKey.SplitInkCrimson,
];

export const DEFAULT_BRAND_MARK = BrandMarkKey.Ink;

export interface BrandMarkVariant {
  key: BrandMarkKey;
  /** Tile colour. */
  ground: string;
  /** Disc colour. */
  paper: string;
  /** Letter colour; the left half on split marks. */
  die: string;
  /** Right-half letter colour; only split marks have it. */
  dieRight?: string;
  /** The disc's lower lip. */
  discLip: string;
  /** Notch colour. */
  accent: string;
}

const variant = (
  key: BrandMarkKey,
  ground: string,
  paper: string,
  die: string,
  dieRight: string | undefined,
  discLip: string,
  accent: string,
): BrandMarkVariant => ({
  key,
  ground,
  paper,
  die,
  ...(dieRight ? { dieRight } : {}),
  discLip,
  accent,
});

const K = BrandMarkKey;
export const BRAND_MARKS: Readonly<Record<BrandMarkKey, BrandMarkVariant>> = {
  [K.Ink]: variant(K.Ink, '#1A1A1A', '#EEE8CE', '#1A1A1A', undefined, 'rgba(238, 232, 206, 0.15)', '#D6A251'),
  [K.Paper]: variant(
    K.Paper,
    '#FFFFFF',
    '#1A1A1A',
    '#FFFFFF',
    undefined,
    'rgba(255, 255, 255, 0.75)',
    '#D6A251',
  ),
  [K.Crimson]: variant(
    K.Crimson,
    '#923430',
    '#EEE8CE',
    '#923430',
    undefined,
    'rgba(238, 232, 206, 0.22)',
    '#D6A251',
  ),
  [K.Indigo]: variant(
    K.Indigo,
    '#3C4360',
    '#EEE8CE',
    '#3C4360',
    undefined,
    'rgba(238, 232, 206, 0.20)',
    '#D6A251',
  ),
  [K.Sage]: variant(
    K.Sage,
    '#A4B7B4',
    '#EEE8CE',
    '#1A1A1A',
    undefined,
    'rgba(255, 255, 255, 0.55)',
    '#D6A251',
  ),
  [K.SplitCrimsonIndigo]: variant(
    K.SplitCrimsonIndigo,
    '#EEE8CE',
    '#1A1A1A',
    '#923430',
    '#3C4360',
    'rgba(26, 26, 26, 0.18)',
    '#D6A251',
  ),
  [K.SplitIndigoSage]: variant(
    K.SplitIndigoSage,
    '#EEE8CE',
    '#1A1A1A',
    '#3C4360',
    '#58615F',
    'rgba(26, 26, 26, 0.18)',
    '#923430',
  ),
  [K.SplitSageAmber]: variant(
    K.SplitSageAmber,
    '#1A1A1A',
    '#EEE8CE',
    '#A4B7B4',
    '#D6A251',
    'rgba(238, 232, 206, 0.15)',
    '#923430',
  ),
  [K.SplitAmberPaper]: variant(
    K.SplitAmberPaper,
    '#1A1A1A',
    '#EEE8CE',
    '#D6A251',
    '#EEE8CE',
    'rgba(238, 232, 206, 0.15)',
    '#923430',
  ),
  [K.SplitInkCrimson]: variant(
    K.SplitInkCrimson,
    '#EEE8CE',
    '#1A1A1A',
    '#1A1A1A',
    '#923430',
    'rgba(26, 26, 26, 0.18)',
    '#58615F',
  ),
};

/** The mark's geometry in units of its 100 x 100 design box. */
export const BrandMarkGeometry = {
  VIEWBOX: 100,
  GLYPH_FONT_SIZE: 46,
  GLYPH_CENTER_X: 50,
  GLYPH_CENTER_Y: 43.5,
  DISC_CENTER_X: 50,
  DISC_CENTER_Y: 50,
  DISC_RADIUS: 35,
  DISC_LIP_OFFSET: 2.6,
  NOTCH_X: 37,
  NOTCH_Y: 64,
  NOTCH_WIDTH: 26,
  NOTCH_HEIGHT: 6,
  NOTCH_RADIUS: 3,
  LIP_OFFSET: 2.2,
  LIP_OPACITY: 0.4,
  SPLIT_SCALE: 1.3,
  TILE_RADIUS_RATIO: 0.224,
} as const;

const G = BrandMarkGeometry;

/** How far the wordmark's lip copy sits below it, per unit font size, before its depth. */
export const WORDMARK_LIP_RATIO = G.LIP_OFFSET / 58;
export const WORDMARK_LIP_DEPTH = 1.5;
export const WORDMARK_LIP_OPACITY = { light: 0.87, dark: 0.5 } as const;

const isBrandMarkKey = (key: unknown): key is BrandMarkKey =>
  typeof key === 'string' && Object.hasOwn(BRAND_MARKS, key);

/** The variant of a key; an unknown key (say, stored by a later version) gets the ink mark. */
export function resolveBrandMark(key: string): BrandMarkVariant {
  return isBrandMarkKey(key) ? BRAND_MARKS[key] : BRAND_MARKS[DEFAULT_BRAND_MARK];
}

/** The letter's baseline at a drawn size; the cap height is taken as 0.57 of the font size. */
export function measureBrandGlyphBaselineY(size: number): number {
  return ((G.GLYPH_CENTER_Y + (0.57 * G.GLYPH_FONT_SIZE) / 2) * size) / G.VIEWBOX;
}

/** A number rounded to 3 decimals, written without trailing zeros. */
function num(value: number): string {
  const rounded = Math.round(value * 1000) / 1000;
  return String(rounded === 0 ? 0 : rounded);
}

export interface BrandMarkSvgOptions {
  variant: BrandMarkVariant;
  /** Drawn size in px. */
  size: number;
  fontFamily: string;
  withGround?: boolean;
  /** Defaults to `withGround`. Split marks never have a disc. */
  withDisc?: boolean;
  withLip?: boolean;
  cornerRadius?: number;
  /**
   * Appended to the filter and clip-path ids ("mill-64-<suffix>"), so two marks of the
   * same size on one page keep their own definitions. Without it the ids end in the size.
   */
  idSuffix?: string;
}

/** The mark as SVG document text. */
export function buildBrandMarkSvg(options: BrandMarkSvgOptions): string {
  const { variant: v, size, withGround = true, withLip = true, cornerRadius, idSuffix } = options;
  const withDisc = options.withDisc ?? withGround;
  const s = size / G.VIEWBOX;
  const at = (units: number) => num(units * s);
  const family = escapeMarkup(options.fontFamily);
  const idOf = (base: string) => `${base}${num(size)}${idSuffix ? `-${idSuffix}` : ''}`;
  const baseline = measureBrandGlyphBaselineY(size);
  const opacity = (value: number) => (value === 1 ? '' : ` opacity="${num(value)}"`);

  const letter = (fill: string, lip: boolean, clip?: string) =>
    `<text x="${at(G.GLYPH_CENTER_X)}" y="${num(baseline + (lip ? G.LIP_OFFSET * s : 0))}"` +
    ` font-family="${family}" font-size="${at(G.GLYPH_FONT_SIZE)}" font-weight="700"` +
    ` text-anchor="middle" fill="${fill}"${opacity(lip ? G.LIP_OPACITY : 1)}` +
    `${clip ? ` clip-path="url(#${clip})"` : ''}>K</text>`;
  const notch = (lip: boolean) =>
    `<rect x="${at(G.NOTCH_X)}" y="${at(G.NOTCH_Y + (lip ? G.LIP_OFFSET : 0))}"` +
    ` width="${at(G.NOTCH_WIDTH)}" height="${at(G.NOTCH_HEIGHT)}" rx="${at(G.NOTCH_RADIUS)}"` +
    ` fill="${v.accent}"${opacity(lip ? G.LIP_OPACITY : 1)}/>`;
  const ground = withGround
    ? `<rect width="${num(size)}" height="${num(size)}"` +
      `${cornerRadius !== undefined ? ` rx="${num(cornerRadius)}"` : ''} fill="${v.ground}"/>`
    : '';

  const parts: string[] = [];
  if (v.dieRight !== undefined) {
    const left = idOf('split-l-');
    const right = idOf('split-r-');
    const half = num(size / 2);
    parts.push(
      `<defs><clipPath id="${left}"><rect x="0" y="0" width="${half}" height="${num(size)}"/></clipPath>` +
        `<clipPath id="${right}"><rect x="${half}" y="0" width="${half}" height="${num(size)}"/></clipPath></defs>`,
      ground,
    );
    const shift = num((size / 2) * (1 - G.SPLIT_SCALE));
    parts.push(`<g transform="translate(${shift} ${shift}) scale(${G.SPLIT_SCALE})">`);
    if (withLip) parts.push(letter(v.die, true, left));
    parts.push(letter(v.die, false, left));
    if (withLip) parts.push(letter(v.dieRight, true, right));
    parts.push(letter(v.dieRight, false, right));
    if (withLip) parts.push(notch(true));
    parts.push(notch(false), '</g>');
  } else {
    const mill = idOf('mill-');
    if (withDisc) {
      parts.push(
        `<defs><filter id="${mill}" x="-50%" y="-50%" width="200%" height="200%">` +
          `<feGaussianBlur in="SourceAlpha" stdDeviation="${at(1.2)}" result="blur"/>` +
          `<feOffset in="blur" dx="${at(0.6)}" dy="${at(0.6)}" result="shifted"/>` +
          `<feComposite in="shifted" in2="SourceAlpha" operator="arithmetic" k2="-1" k3="1" result="inner"/>` +
          `<feColorMatrix in="inner" type="matrix" values="0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.65 0" result="shade"/>` +
          `<feComposite in="shade" in2="SourceGraphic" operator="over"/></filter></defs>`,
      );
    }
    parts.push(ground);
    if (withDisc && withLip) {
      parts.push(
        `<circle cx="${at(G.DISC_CENTER_X)}" cy="${at(G.DISC_CENTER_Y + G.DISC_LIP_OFFSET)}"` +
          ` r="${at(G.DISC_RADIUS)}" fill="${v.discLip}"/>`,
      );
    }
    if (withDisc) {
      parts.push(
        `<circle cx="${at(G.DISC_CENTER_X)}" cy="${at(G.DISC_CENTER_Y)}" r="${at(G.DISC_RADIUS)}"` +
          ` fill="${v.paper}" filter="url(#${mill})"/>`,
      );
    }
    if (withLip) parts.push(letter(v.die, true));
    parts.push(letter(v.die, false));
    if (withLip) parts.push(notch(true));
    parts.push(notch(false));
  }

  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${num(size)}" height="${num(size)}"` +
    ` viewBox="0 0 ${num(size)} ${num(size)}">${parts.join('')}</svg>`
  );
}
