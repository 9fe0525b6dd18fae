// The word records the front end reads, and the few rules that shape them for screens.
import type { components } from '../../api/schema';

type Vocabulary = components['schemas']['Vocabulary'];
export type UserVocabulary = components['schemas']['UserVocabulary'];
export type VocabularyContext = components['schemas']['VocabularyContext'];
export type CreateVocabularyPayload = components['schemas']['CreateVocabularyPayload'];
type ServiceVocabularyStats = components['schemas']['VocabularyStats'];

/** Missing numbers read as 0 and missing lists as empty. */
export type VocabularyStats = Required<Omit<ServiceVocabularyStats, 'vocabularyLevel' | 'learnerTitle'>> &
  Pick<ServiceVocabularyStats, 'vocabularyLevel'> & {
    learnerTitle: NonNullable<ServiceVocabularyStats['learnerTitle']> | null;
  };

/** A word saved today, as the home screen shows it. */
export type TodayVocabularyItem = { id: string; lemma: string } & Partial<
  Pick<
    Vocabulary,
    'partOfSpeech' | 'cefrLevel' | 'language' | 'definition' | 'ipa' | 'sourceText' | 'examples'
  >
>;

export function readVocabularyStats(stats: Partial<ServiceVocabularyStats> | undefined): VocabularyStats {
  const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
  return {
    totalWords: count(stats?.totalWords),
    addedThisWeek: count(stats?.addedThisWeek),
    addedThisMonth: count(stats?.addedThisMonth),
    avgPerDay: count(stats?.avgPerDay),
    vocabularyLevel: stats?.vocabularyLevel,
    cefrDistribution: stats?.cefrDistribution ?? [],
    contextDistribution: stats?.contextDistribution ?? [],
    sourceDistribution: stats?.sourceDistribution ?? [],
    learnerTitle: stats?.learnerTitle ?? null,
  };
}

function isSameLocalDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** The words of the list saved on `now`'s date in local time, without those lacking a lemma. */
export function selectTodayVocabulary(
  words: readonly UserVocabulary[],
  now: Date = new Date(),
): TodayVocabularyItem[] {
  const today: TodayVocabularyItem[] = [];
  for (const word of words) {
    const entry = word.vocabulary;
    if (!entry?.lemma || !isSameLocalDay(new Date(word.createdAt), now)) continue;
    const { lemma, partOfSpeech, cefrLevel, language, definition, ipa, sourceText, examples } = entry;
    today.push({
      id: word.id,
      lemma,
      partOfSpeech,
      cefrLevel,
      language,
      definition,
      ipa,
      sourceText,
      examples,
    });
  }
  return today;
}

/**
 * The label of a context tag in `language`, else in English, else the code itself; the empty
 * text for an empty code. The code is looked up trimmed and lower-cased.
 */
export function resolveVocabularyContextLabel(
  contextsByCode: ReadonlyMap<string, VocabularyContext>,
  code: string,
  language: string | undefined,
): string {
  if (!code) return '';
  const labels = contextsByCode.get(code.trim().toLowerCase())?.labels;
  return (language ? labels?.[language] : undefined) ?? labels?.en ?? code;
}
