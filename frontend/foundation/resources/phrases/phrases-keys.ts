// The cache keys of the phrasebook. The list is keyed by the active profile's id; a phrase's
// detail is not, since a phrase keeps its id whatever profile is active.
import type { PhraseListFilters } from './phrases-records';

type Profile = string | undefined;

const PHRASEBOOK_QUERY_KEY = 'user-phrases';

export const phraseKeys = {
  /** Every phrasebook query: lists of every profile and details. */
  all: [PHRASEBOOK_QUERY_KEY] as const,
  list: (profile: Profile, filters: PhraseListFilters) =>
    [
      PHRASEBOOK_QUERY_KEY,
      profile,
      { fn: filters.function, register: filters.register, kind: filters.kind, search: filters.search },
    ] as const,
  detail: (id: string | undefined) => [PHRASEBOOK_QUERY_KEY, 'detail', id] as const,
  log: (profile: Profile, id: string | undefined) => ['phrase-log', profile, id] as const,
};
