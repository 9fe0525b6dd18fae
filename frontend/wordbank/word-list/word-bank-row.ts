// One saved word as the list, its cards, the selection and the export see it, and the rules
// that turn the service's pages into the visible rows.
import type { TFunction } from 'i18next';
import { localizePartOfSpeech } from '../../foundation/design-system/part-of-speech';
import type { UserVocabulary } from '../../foundation/resources/words/words-records';

export interface WordBankRow {
  /** The saved entry's id (not the shared dictionary entry's). */
  id: string;
  word: string;
  definition: string;
  /** Upper-cased part-of-speech label; "—" without one. */
  pos: string;
  /** Upper-cased level; "—" without one. */
  cefrLevel: string;
  /** The context tag's label; "" without a tag. */
  context: string;
  formal: boolean;
  informal: boolean;
  emphasisSyllable?: string;
  language?: string;
  example?: string;
  sourcePlatform?: string;
  sourceTitle?: string;
  sourceHost?: string;
}

const NO_VALUE = '\u2014';

/**
 * Upper-cases with the case rules of the first usable language tag (the Turkish dotted I, the
 * German ß); a malformed or empty tag is skipped, and without any the rules are the engine's
 * default ones, so this never throws.
 */
export function upperCaseFor(text: string, ...languages: (string | null | undefined)[]): string {
  for (const language of languages) {
    if (!language) continue;
    try {
      return text.toLocaleUpperCase(language);
    } catch {
      // not a language tag: try the next
    }
  }
  return text.toUpperCase();
}

let graphemeSegmenter: Intl.Segmenter | null | undefined;
function graphemes(text: string): string[] {
  if (graphemeSegmenter === undefined) {
    graphemeSegmenter =
      typeof Intl.Segmenter === 'function'
        ? new Intl.Segmenter(undefined, { granularity: 'grapheme' })
        : null;
  }
  if (!graphemeSegmenter) return Array.from(text);
  return Array.from(graphemeSegmenter.segment(text), (part) => part.segment);
}

/**
 * The text cut to at most `max` characters as a reader counts them (grapheme clusters, so an
 * accent or an emoji sequence is never split): longer texts keep `max - 1` and an ellipsis.
 */
export function cutText(text: string, max: number): string {
  const parts = graphemes(text);
  return parts.length <= max ? text : `${parts.slice(0, max - 1).join('')}\u2026`;
}

/** Where the stressed part first occurs in the word, case-insensitively; null when it does not. */
export function stressRange(word: string, stress: string | undefined): { start: number; end: number } | null {
  const needle = stress?.trim().toLowerCase();
  if (!needle) return null;
  const start = word.toLowerCase().indexOf(needle);
  // Lower-casing can change a text's length (the Turkish İ); such a match is not trusted.
  if (start < 0 || word.toLowerCase().length !== word.length) return null;
  return { start, end: start + needle.length };
}

export interface RowLanguages {
  /** The interface language. */
  interfaceLanguage: string;
  /** The label of a context code in a language. */
  contextLabel: (code: string, language?: string) => string;
}

/** The service sends the informal flag as a boolean or the text "true". */
const isTrue = (value: unknown) => value === true || value === 'true';

export function toWordBankRow(
  entry: UserVocabulary,
  { interfaceLanguage, contextLabel }: RowLanguages,
): WordBankRow {
  const vocabulary = entry.vocabulary;
  const language = vocabulary?.language || undefined;
  const posLabel = vocabulary?.partOfSpeech
    ? localizePartOfSpeech(language ?? interfaceLanguage, vocabulary.partOfSpeech)
    : null;
  return {
    id: entry.id,
    word: vocabulary?.lemma ?? '',
    definition: vocabulary?.definition ?? '',
    pos: posLabel ? upperCaseFor(posLabel, language, interfaceLanguage) : NO_VALUE,
    cefrLevel: vocabulary?.cefrLevel ? upperCaseFor(vocabulary.cefrLevel, interfaceLanguage) : NO_VALUE,
    context: vocabulary?.context ? contextLabel(vocabulary.context, language) : '',
    formal: vocabulary?.formal === true,
    informal: isTrue(vocabulary?.informal),
    emphasisSyllable: vocabulary?.stress || undefined,
    language,
    example: vocabulary?.sourceText || undefined,
    sourcePlatform: entry.sourcePlatform,
    sourceTitle: entry.sourceTitle,
    sourceHost: entry.sourceHost,
  };
}

/**
 * The entries of the loaded pages in page order, each id once: pages fetched while the list
 * changes on the service can repeat one, and the first place counts. Given the ids `seen` in
 * the pages before `from`, reads only the pages from there on (and adds their ids to `seen`).
 */
export function uniqueEntries(
  pages: readonly { data: readonly UserVocabulary[] }[] | undefined,
  from = 0,
  seen = new Set<string>(),
): UserVocabulary[] {
  const kept: UserVocabulary[] = [];
  for (const page of pages?.slice(from) ?? []) {
    for (const entry of page.data) {
      if (seen.has(entry.id)) continue;
      seen.add(entry.id);
      kept.push(entry);
    }
  }
  return kept;
}

/** What a search looks for: the text lower-cased as typed; "" (everything) when it is blank. */
export const searchNeedle = (search: string) => (search.trim() ? search.toLowerCase() : '');

/**
 * The texts of a word's row and card, made once per interface language by the list: a
 * translation looked up in each row it builds costs every row.
 */
export interface RowTexts {
  remove: string;
  share: string;
  select: string;
  selected: string;
  /** The part of speech of a word without one. */
  posFallback: string;
  formal: string;
  informal: string;
  /** The passage shown for a word saved without one. */
  exampleFallback: (word: string, contextTag: string) => string;
}

export function rowTexts(t: TFunction<'vocabulary'>): RowTexts {
  return {
    remove: t('card.swipe.remove'),
    share: t('card.swipe.share'),
    select: t('card.swipe.select'),
    selected: t('card.swipe.selected'),
    posFallback: t('card.posFallback'),
    formal: t('card.usage.formal'),
    informal: t('card.usage.informal'),
    exampleFallback: (word, contextTag) => t('card.exampleFallback', { word, contextTag }),
  };
}

/** The short line under a word: part of speech · level, then · #context when it has one. */
export function metaLine(
  row: Pick<WordBankRow, 'pos' | 'cefrLevel' | 'context'>,
  posFallback: string,
): string {
  const pos = row.pos || posFallback;
  return `${pos} \u00b7 ${row.cefrLevel}${row.context ? ` \u00b7 #${row.context}` : ''}`;
}

/** The selected word of the wide layout: the chosen id while visible, else the first row's. */
export function resolveSelectedId(selected: string | null, rows: readonly { id: string }[]): string | null {
  if (selected && rows.some((row) => row.id === selected)) return selected;
  return rows[0]?.id ?? null;
}
