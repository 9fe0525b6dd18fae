// The cache keys of the learner's words. Keys run from general to specific, with the active
// profile's id second, so one prefix reaches every profile's entries.
import type { VocabularyFilters } from '../../stores/vocabulary-filter-store';

type Profile = string | undefined;

export const wordKeys = {
  /** Every saved-word query of every profile: lists, details, lookups and today's words. */
  userVocabularies: ['user-vocabularies'] as const,
  userVocabularyList: (profile: Profile, filters: VocabularyFilters) =>
    ['user-vocabularies', profile, filters] as const,
  userVocabulary: (profile: Profile, id: string | undefined) => ['user-vocabularies', profile, id] as const,
  userVocabularyByVocabularyId: (profile: Profile, vocabularyId: string | undefined) =>
    ['user-vocabularies', profile, 'by-vocabulary', vocabularyId] as const,
  todayVocabulary: (profile: Profile) => ['user-vocabularies', profile, 'today'] as const,
  /** Every profile's statistics. */
  vocabularyStats: ['vocabulary-stats'] as const,
  vocabularyStatsOf: (profile: Profile) => ['vocabulary-stats', profile] as const,
  /** The learner's word contexts, shared by every profile. */
  vocabularyContexts: ['vocabulary-contexts'] as const,
};

/** Whether a cached key is one of the paged word lists (third element: a filters object). */
export function isUserVocabularyListKey(key: readonly unknown[]): boolean {
  return key[0] === wordKeys.userVocabularies[0] && typeof key[2] === 'object' && key[2] !== null;
}
