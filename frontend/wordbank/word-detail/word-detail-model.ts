// What the word detail shows, worked out from one saved word: the plural, the metadata line,
// the translation, the capture note, the report target, the five section cards, and the
// geometry and motion rules of the card stack.
import { shortenPartOfSpeech } from '../../foundation/design-system/part-of-speech';
import type { UserVocabulary } from '../../foundation/resources/words/words-records';
import { upperCaseFor } from '../word-list/word-bank-row';
import type { WordReportTarget } from '../report/report-model';

/** The article and the plural form joined by a space, missing parts skipped; null without a plural form. */
export function composePlural(
  pluralArticleForm: string | null | undefined,
  pluralForm: string | null | undefined,
): string | null {
  if (!pluralForm) return null;
  return [pluralArticleForm, pluralForm].filter(Boolean).join(' ');
}

/** True for the boolean true and for the text "true". */
const isFlagSet = (value: unknown): boolean => value === true || value === 'true';

function lowerCaseFor(text: string, language: string | undefined): string {
  try {
    return text.toLocaleLowerCase(language || undefined);
  } catch {
    return text.toLowerCase();
  }
}

/** "#" + context · part of speech · level · register, lower-cased, empty parts skipped. */
export function metadataLine(
  word: UserVocabulary['vocabulary'],
  contextLabel: string,
  interfaceLanguage: string,
): string {
  const language = word?.language ?? undefined;
  const register = isFlagSet(word?.formal) ? 'formal' : isFlagSet(word?.informal) ? 'informal' : '';
  const parts = [
    contextLabel ? `#${lowerCaseFor(contextLabel, language)}` : '',
    (shortenPartOfSpeech(interfaceLanguage, word?.partOfSpeech) ?? '').toLowerCase(),
    word?.cefrLevel ? word.cefrLevel.toLowerCase() : '',
    register,
  ];
  return parts.filter(Boolean).join(' \u00b7 ');
}

/** The translation into the learner's native language, with its definition. */
export function translationOf(word: UserVocabulary['vocabulary'], nativeLanguage: string) {
  const entry = word?.translations?.[nativeLanguage];
  return {
    translation: entry?.translation ?? '',
    definition: entry?.definition ?? '',
  };
}

/** The hidden caption of the definition card: translation, then "— " and its definition. */
export function translationCaption(translation: string, definition: string): string | null {
  const parts = [translation, definition ? `\u2014 ${definition}` : ''].filter(Boolean);
  return parts.length > 0 ? parts.join(' ') : null;
}

const PLATFORM_ICONS: Record<string, string> = {
  youtube: 'youtube',
  medium: 'medium',
  wikipedia: 'wikipedia-w',
  appletv: 'apple',
  prime: 'amazon',
  netflix: 'tv',
  disney: 'tv',
  hbo: 'tv',
  substack: 'newspaper',
  bbc: 'newspaper',
};

export interface CaptureNote {
  icon: string;
  /** A brand glyph (FontAwesome's brands face). */
  brand: boolean;
  /** The label, or null for "Saved in the app" (an interface text). */
  label: string | null;
  link: string | null;
  date: string;
}

export interface CaptureSourceFields {
  createdAt: string;
  sourcePlatform?: string | null;
  sourceTitle?: string | null;
  sourceHost?: string | null;
  sourceUrl?: string | null;
}

/** Day and short month in the interface language; the year only when it is not `now`'s. */
function formatSavedDate(iso: string, language: string, now: Date = new Date()): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  const options: Intl.DateTimeFormatOptions = {
    day: 'numeric',
    month: 'short',
  };
  if (date.getFullYear() !== now.getFullYear()) options.year = 'numeric';
  try {
    return new Intl.DateTimeFormat(language, options).format(date);
  } catch {
    return new Intl.DateTimeFormat('en', options).format(date);
  }
}

/** Where and when the word was saved; null when nothing of it is known. */
export function captureNoteOf(
  source: CaptureSourceFields,
  platformLabels: Readonly<Record<string, { label: string }>>,
  language: string,
  now: Date = new Date(),
): CaptureNote | null {
  const platform = source.sourcePlatform && source.sourcePlatform !== 'other' ? source.sourcePlatform : '';
  const title = source.sourceTitle?.trim() ?? '';
  const host = (source.sourceHost ?? '').replace(/^www\./i, '');
  const date = formatSavedDate(source.createdAt, language, now);
  if (!platform && !title && !host && !date) return null;
  const label = title || (platform ? (platformLabels[platform]?.label ?? platform) : '') || host || null;
  const savedInApp = !platform && !title && !host;
  const icon = savedInApp ? 'bookmark' : (PLATFORM_ICONS[platform] ?? 'globe');
  const brand = ['youtube', 'medium', 'wikipedia-w', 'apple', 'amazon'].includes(icon);
  return { icon, brand, label, link: source.sourceUrl?.trim() || null, date };
}

/** The report target of a saved word. */
export function reportTargetOf(entry: UserVocabulary): WordReportTarget {
  const word = entry.vocabulary;
  return {
    targetType: 'vocabulary',
    targetId: entry.vocabularyId,
    word: word?.lemma ?? '',
    pronunciation: word?.ipa ?? '',
    level: word?.cefrLevel ? word.cefrLevel.toUpperCase() : '\u2014',
  };
}

type SectionKey = 'sourceText' | 'synonyms' | 'examples' | 'logbook' | 'definition';
export type WordReportIssue = 'other' | 'synonyms' | 'example' | 'definition';

type SectionTitleKey =
  | 'detail.section.sourceText'
  | 'detail.section.synonyms'
  | 'detail.section.synonymsOpposites'
  | 'detail.section.examples'
  | 'detail.section.logbook'
  | 'detail.section.definition';

export interface SectionCard {
  key: SectionKey;
  /** The issue its flag reports; none on the logbook. */
  reportIssue: WordReportIssue | null;
  titleKey: SectionTitleKey;
  /** The body text; the logbook draws its chart instead. */
  body: string;
  /** Marked rows in place of the body: "≈" synonyms, "≠" opposites. */
  rows: { mark: string; text: string }[];
  copyText: string | null;
  /** The accent index of its colour, or "danger". */
  colour: number | 'danger';
}

export interface SectionInput {
  definition: string;
  translation: string;
  translationDefinition: string;
  sourceText: string;
  examples: readonly string[];
  synonyms: readonly string[];
  opposites: readonly string[];
}

const quoted = (text: string) => `"${text}"`;

/** The five cards of the stack, index 0 to 4. */
export function buildSections(input: SectionInput): SectionCard[] {
  const { synonyms, opposites, examples } = input;
  const synonymLine = synonyms.join(' \u2022 ');
  const oppositeLine = opposites.join(' \u2022 ');
  const rows = [
    ...(synonyms.length > 0 ? [{ mark: '\u2248', text: synonymLine }] : []),
    ...(opposites.length > 0 ? [{ mark: '\u2260', text: oppositeLine }] : []),
  ];
  const synonymCopy = [synonymLine, opposites.length > 0 ? `\u2260 ${oppositeLine}` : '']
    .filter(Boolean)
    .join('\n');
  const definitionCopy = [input.definition, input.translation, input.translationDefinition]
    .filter(Boolean)
    .join('\n');
  return [
    {
      key: 'sourceText',
      reportIssue: 'other',
      titleKey: 'detail.section.sourceText',
      body: input.sourceText ? quoted(input.sourceText) : '-',
      rows: [],
      copyText: input.sourceText || null,
      colour: 0,
    },
    {
      key: 'synonyms',
      reportIssue: 'synonyms',
      titleKey: opposites.length > 0 ? 'detail.section.synonymsOpposites' : 'detail.section.synonyms',
      body: synonymLine || '-',
      rows,
      copyText: synonymCopy || null,
      colour: 2,
    },
    {
      key: 'examples',
      reportIssue: 'example',
      titleKey: 'detail.section.examples',
      body: examples.length > 0 ? examples.map(quoted).join('\n\n') : '-',
      rows: [],
      copyText: examples.length > 0 ? examples.join('\n\n') : null,
      colour: 3,
    },
    {
      key: 'logbook',
      reportIssue: null,
      titleKey: 'detail.section.logbook',
      body: '',
      rows: [],
      copyText: null,
      colour: 1,
    },
    {
      key: 'definition',
      reportIssue: 'definition',
      titleKey: 'detail.section.definition',
      body: quoted(input.definition),
      rows: [],
      copyText: definitionCopy || null,
      colour: 'danger',
    },
  ];
}

// ---- the card stack ----

export const SECTION_COUNT = 5;
export const FIRST_FRONT = 4;
const STEP = 52;
const TOP = 10;
const INSET = 7;
export const MIN_FRONT_HEIGHT = 210;
export const UNMEASURED_FRONT_HEIGHT = 300;

/** Card indexes in drawing order: the cards behind from the farthest, then the front. */
export function drawOrder(front: number, count: number = SECTION_COUNT): number[] {
  const behind = Array.from({ length: count - 1 }, (_, t) => (front - (count - 1) + t + 2 * count) % count);
  return [...behind, front];
}

/** Where drawn position n (0..count - 1) sits. */
export function cardPlacement(n: number, count: number = SECTION_COUNT) {
  const isFront = n === count - 1;
  return {
    top: TOP + STEP * n,
    inset: isFront ? 0 : INSET * (count - 1 - n),
    zIndex: isFront ? 100 : n + 1,
  };
}

export function stackHeight(
  frontHeight: number,
  count: number = SECTION_COUNT,
  minFrontHeight: number = MIN_FRONT_HEIGHT,
): number {
  return TOP + STEP * (count - 1) + Math.max(frontHeight, minFrontHeight) + 20;
}

const DRAG_LIMIT = 34;
const DRAG_DISTANCE = 20;
const DRAG_SPEED = 0.35;

/** The front card after a vertical drag: down shows the previous card, up the next. */
export function frontAfterDrag(
  front: number,
  movement: number,
  velocity: number,
  count: number = SECTION_COUNT,
): number {
  if (movement > DRAG_DISTANCE || velocity > DRAG_SPEED) return (front - 1 + count) % count;
  if (movement < -DRAG_DISTANCE || velocity < -DRAG_SPEED) return (front + 1) % count;
  return front;
}

export const clampDrag = (offset: number) => Math.max(-DRAG_LIMIT, Math.min(DRAG_LIMIT, offset));

const WHEEL_STEP = 60;
const WHEEL_QUIET_MS = 350;

/**
 * Sums wheel deltas into card moves: the larger axis counts, a change of direction restarts
 * the sum, steps within 350 ms of the last move are ignored. `push` gives +1, -1 or 0.
 */
export function createWheelStepper() {
  let sum = 0;
  let lastMoveAt = -Infinity;
  return {
    push(deltaX: number, deltaY: number, now: number): number {
      const delta = Math.abs(deltaX) > Math.abs(deltaY) ? deltaX : deltaY;
      if (now - lastMoveAt < WHEEL_QUIET_MS || delta === 0) return 0;
      if (Math.sign(delta) !== Math.sign(sum)) sum = 0;
      sum += delta;
      if (Math.abs(sum) < WHEEL_STEP) return 0;
      const step = Math.sign(sum);
      sum = 0;
      lastMoveAt = now;
      return step;
    },
  };
}

/** The red bar under the phonetic text: 7 px a character, at least 24. */
export function phoneticBarWidth(phonetic: string): number {
  return Math.max(24, 7 * Array.from(phonetic.trim()).length);
}

/** The upper-cased text of a footer, by the word's language. */
export function footerText(text: string, language: string | undefined, interfaceLanguage: string): string {
  return upperCaseFor(text, language, interfaceLanguage);
}

// ---- the logbook chart ----

export interface ChartReview {
  reviewedAt: string;
  leitnerBox: number;
  isCorrect: boolean;
}

export const CHART_HEIGHT = 132;

/** The row of a box, clamped to 1..5. */
export const boxY = (box: number) => 14 + 22 * (5 - Math.min(5, Math.max(1, Math.round(box) || 1)));

export const plotWidthOf = (width: number) => Math.max(width - 12, 62);

/** The x of each point: the reviews, then the next due time when there is one. */
export function chartXs(reviewCount: number, hasNext: boolean, width: number): number[] {
  const count = reviewCount + (hasNext ? 1 : 0);
  const plot = plotWidthOf(width);
  return Array.from({ length: count }, (_, i) => (count === 1 ? 22 : 22 + (i * (plot - 22)) / (count - 1)));
}

/** The step line through the reviews: across to each next x, then up or down to its box. */
export function stepPath(points: readonly { x: number; y: number }[]): string {
  if (points.length < 2) return '';
  const [first, ...rest] = points;
  return [`M ${first!.x} ${first!.y}`, ...rest.map((p) => `H ${p.x} V ${p.y}`)].join(' ');
}

const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** The first and last reviews as "3 Jun", the others as the day; "" for an unreadable date. */
export function chartDateLabel(iso: string, index: number, count: number): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  const day = String(date.getDate());
  return index === 0 || index === count - 1 ? `${day} ${SHORT_MONTHS[date.getMonth()]}` : day;
}
