// Measuring rules of engraved text. Engraved text is a drawing: it neither wraps nor shrinks
// by itself, so these predict how wide and tall a text is drawn. Monospaced text is
// measured by arithmetic; proportional text through one shared canvas.

export const PROPORTIONAL_FAMILY = 'Inter, sans-serif';

const MONOSPACE_ADVANCE = 0.68;
const CJK_ADVANCE = 1;
const PROPORTIONAL_ADVANCE = 0.72;
/** Per-character width of proportional text that could not be measured. */
const UNMEASURED_ADVANCE = 0.55;

const CJK_RANGES: readonly [number, number][] = [
  [0x3000, 0x303f],
  [0x3040, 0x309f],
  [0x30a0, 0x30ff],
  [0x3400, 0x4dbf],
  [0x4e00, 0x9fff],
  [0xf900, 0xfaff],
  [0xff00, 0xff60],
  [0xffe0, 0xffe6],
];

function isCjkCharacter(character: string): boolean {
  const code = character.codePointAt(0) ?? 0;
  return CJK_RANGES.some(([low, high]) => code >= low && code <= high);
}

/** Whether the measuring rules treat a family as monospaced. */
export function isMonospaceFamily(family: string): boolean {
  return /courier new|monospace/i.test(family);
}

/** The characters of a text as code points. */
export const charactersOf = (text: string): string[] => Array.from(text);

const advanceOf = (character: string) => (isCjkCharacter(character) ? CJK_ADVANCE : MONOSPACE_ADVANCE);

function tableOf(rows: readonly [string, number][]): ReadonlyMap<string, number> {
  const map = new Map<string, number>();
  for (const [letters, value] of rows) for (const letter of charactersOf(letters)) map.set(letter, value);
  return map;
}

// Side bearing of capitals, as a share of the font size; other letters 0.03.
const SIDE_BEARINGS = tableOf([
  ['AА', -0.016],
  ['MМЖ', -0.026],
  ['Д', -0.01],
  ['Л', 0],
  ['WЩ', 0.01],
  ['VXХФШЫЮ', 0.015],
  ['L', 0.018],
  ['KNRКПЯ', 0.02],
  ['GHOQUYĞÖÜНОУИЙЦЧ', 0.025],
  ['D', 0.03],
  ['BCETÇВЕСТБЪЬЭ', 0.035],
  ['FPРГ', 0.04],
  ['JSZŞЗ', 0.045],
  ['Iİ', 0.06],
]);
const DEFAULT_SIDE_BEARING = 0.03;

// How far the accent of a capital rises above the cap height, as a share of the font size.
const ACCENT_RISES = tableOf([
  ['ÄËÏÖÜŸЁ', 0.15],
  ['ÁÀÂÉÈÊÍÌÎÓÒÔÚÙÛÝ', 0.16],
  ['ÃÑÕ', 0.14],
  ['Å', 0.18],
  ['İ', 0.12],
  ['ĞЙ', 0.13],
  ['ÇŞ', 0],
]);

const lookUp = (table: ReadonlyMap<string, number>, letter: string, fallback: number) =>
  table.get(letter) ?? table.get(letter.toUpperCase()) ?? fallback;

/** The first character upper-cased for the locale, and the rest. */
export function splitDropCapText(text: string, locale?: string): { cap: string; rest: string } {
  const [first = '', ...rest] = charactersOf(text);
  let cap = first;
  try {
    cap = first.toLocaleUpperCase(locale);
  } catch {
    cap = first.toUpperCase();
  }
  return { cap, rest: rest.join('') };
}

export function measureEngravedMonospaceWidth(text: string, fontSize: number, letterSpacing = 0): number {
  const characters = charactersOf(text);
  const advances = characters.reduce((sum, character) => sum + advanceOf(character) * fontSize, 0);
  return advances + Math.max(characters.length - 1, 0) * letterSpacing;
}

const capShare = (family: string) => (isMonospaceFamily(family) ? 0.57 : 0.72);

export function measureEngravedCapHeight(fontSize: number, family = PROPORTIONAL_FAMILY): number {
  return fontSize * capShare(family);
}

export function measureEngravedCapAccentRise(letter: string, fontSize: number): number {
  return lookUp(ACCENT_RISES, letter, 0) * fontSize;
}

/** The size of a drop cap whose accent (or CJK height) must stay within the cap height. */
export function fitEngravedDropCapFontSize(
  letter: string,
  fontSize: number,
  family = PROPORTIONAL_FAMILY,
): number {
  const c = capShare(family);
  if (isCjkCharacter(letter)) return fontSize * Math.min(c / 0.88, 0.68);
  const rise = lookUp(ACCENT_RISES, letter, 0);
  return rise > 0 ? (fontSize * c) / (c + rise) : fontSize;
}

/** How far the rest of a text is pulled left towards its drop cap. */
export function measureEngravedDropCapPull(letter: string, fontSize: number, gap = 2.5): number {
  if (isCjkCharacter(letter)) return 0.04 * fontSize - gap;
  const bearing = lookUp(SIDE_BEARINGS, letter, DEFAULT_SIDE_BEARING);
  return MONOSPACE_ADVANCE * fontSize - fontSize * (0.6 - bearing) - gap;
}

/** The shift that centres a monospaced text's ink; 0 for proportional faces. */
export function measureEngravedInkCenterOffsetX(
  text: string,
  fontSize: number,
  family = PROPORTIONAL_FAMILY,
): number {
  if (!isMonospaceFamily(family)) return 0;
  const latin = charactersOf(text).filter((character) => !isCjkCharacter(character)).length;
  return (latin * fontSize * 0.08) / 2;
}

/** The largest font size at which the text fits the width. */
export function measureEngravedMaxFontSize(
  text: string,
  width: number,
  family = PROPORTIONAL_FAMILY,
  letterSpacing = 0,
): number {
  const characters = charactersOf(text);
  const n = Math.max(characters.length, 1);
  const perUnit = isMonospaceFamily(family)
    ? characters.reduce((sum, character) => sum + advanceOf(character), 0) || MONOSPACE_ADVANCE
    : PROPORTIONAL_ADVANCE * n;
  return Math.max(width - (n - 1) * letterSpacing, 1) / perUnit;
}

export function measureEngravedBoxHeight(fontSize: number): number {
  return Math.max(Math.ceil(1.25 * fontSize), 1);
}

export function measureEngravedBaselineY(fontSize: number): number {
  return Math.round(0.82 * measureEngravedBoxHeight(fontSize));
}

let measuringContext: CanvasRenderingContext2D | null | undefined;

/**
 * The width the web engine gives a proportional text: the larger of its advance and its ink
 * box, plus the letter spacing per character. Undefined where the engine cannot measure.
 */
export function measureProportionalTextWidth(
  text: string,
  fontSize: number,
  family: string,
  fontWeight = '700',
  letterSpacing = 0,
): number | undefined {
  if (measuringContext === undefined) {
    try {
      measuringContext =
        typeof document === 'undefined' ? null : document.createElement('canvas').getContext('2d');
    } catch {
      measuringContext = null;
    }
  }
  if (!measuringContext) return undefined;
  measuringContext.font = `${fontWeight} ${fontSize}px ${family}`;
  const metrics = measuringContext.measureText(text);
  const ink = (metrics.actualBoundingBoxLeft ?? 0) + (metrics.actualBoundingBoxRight ?? 0);
  const width = Math.max(metrics.width, ink);
  if (!Number.isFinite(width)) return undefined;
  return width + letterSpacing * charactersOf(text).length;
}

/** The natural width of a text: arithmetic for monospaced faces, the canvas for the others. */
export function measureEngravedNaturalWidth(
  text: string,
  fontSize: number,
  family: string,
  fontWeight: string | undefined,
  letterSpacing: number,
): number | undefined {
  return isMonospaceFamily(family)
    ? measureEngravedMonospaceWidth(text, fontSize, letterSpacing)
    : measureProportionalTextWidth(text, fontSize, family, fontWeight ?? '700', letterSpacing);
}

export interface EngravedFit {
  /** The text drawn: the whole text, or its start followed by an ellipsis. */
  text: string;
  /** Width of the text's view box. */
  viewBoxWidth: number;
  /** Width the drawing takes on screen. */
  drawWidth: number;
}

/**
 * Fits a one-line label to the available width: the whole text when it fits, shrunk when
 * it fits at `minScale` or more, otherwise cut short with an ellipsis.
 */
export function fitEngravedTitle(options: {
  text: string;
  fontSize: number;
  monospaced: boolean;
  letterSpacing: number;
  naturalWidth: number | undefined;
  availableWidth: number | undefined;
  minScale: number;
}): EngravedFit {
  const { text, fontSize, monospaced, letterSpacing, naturalWidth: n, availableWidth: a, minScale } = options;
  const characters = charactersOf(text);
  if (a === undefined || n === undefined) {
    const estimate = monospaced
      ? measureEngravedMonospaceWidth(text, fontSize, letterSpacing)
      : UNMEASURED_ADVANCE * fontSize * characters.length;
    const width = Math.max(estimate, 1);
    return { text, viewBoxWidth: width, drawWidth: width };
  }
  if (n <= a) return { text, viewBoxWidth: n, drawWidth: n };
  if (a / n >= minScale) return { text, viewBoxWidth: n, drawWidth: a };
  const perCharacter = characters.length > 0 ? n / characters.length : MONOSPACE_ADVANCE * fontSize;
  const kept = Math.max(0, Math.floor(a / minScale / perCharacter) - 1);
  return {
    text: `${characters.slice(0, kept).join('')}…`,
    viewBoxWidth: perCharacter * (kept + 1),
    drawWidth: a,
  };
}
