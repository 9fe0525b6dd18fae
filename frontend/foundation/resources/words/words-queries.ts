// The queries of the learner's words: shared entries, saved words (paged, single, by shared
// entry, today's), context tags and statistics.
import {
  infiniteQueryOptions,
  useInfiniteQuery,
  useIsFetching,
  useQuery,
  useQueryClient,
  type QueryClient,
} from '@tanstack/react-query';
import { useCallback, useEffect, useMemo } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { apiClient, type ApiClient } from '../../api/api-client';
import { FIRST_PAGE, nextPageParam } from '../../api/envelope';
import { dateRangeQuery } from '../../stores/date-range';
import {
  pickVocabularyFilters,
  useVocabularyFilterStore,
  type VocabularyFilters,
} from '../../stores/vocabulary-filter-store';
import { accountKeys } from '../account/account-keys';
import {
  activeProfileId,
  useActiveProfileId,
  useLearningProfiles,
  type LearningProfile,
} from '../account/learning-profiles';
import { usePreferences } from '../account/preferences';
import { bodyOf, dataOf } from '../service-result';
import { wordKeys } from './words-keys';
import { readVocabularyStats, resolveVocabularyContextLabel, selectTodayVocabulary } from './words-records';

const WORD_LIST_PAGE_SIZE = 20;
const TODAY_SAMPLE_SIZE = 100;
const HOUR_MS = 3_600_000;

const nonEmpty = <T>(list: readonly T[] | undefined) => (list && list.length > 0 ? [...list] : undefined);

/** The query of one page of the word list, members in the order they are sent. */
function userVocabularyListQuery(filters: VocabularyFilters, page: number) {
  return {
    page,
    limit: WORD_LIST_PAGE_SIZE,
    cefrLevel: nonEmpty(filters.cefrLevels),
    context: nonEmpty(filters.contextTags),
    ...dateRangeQuery(filters.dateRange),
    sourcePlatform: filters.source?.platform || undefined,
    sourceTitle: filters.source?.title || undefined,
    vocabularyId: nonEmpty(filters.memory?.vocabularyIds),
  };
}

/**
 * The active profile's id, and whether the profiles have been read: queries that wait for them
 * are fetched once, under their profile's key, instead of once before and once after.
 */
export function useProfileScope(client: ApiClient = apiClient) {
  const { data, isPending } = useLearningProfiles(undefined, client);
  return { profile: activeProfileId(data), ready: !isPending };
}

/** The saved words under `filters`, a page of 20 at a time, in `profile`'s cache. */
function userVocabularyListOptions(
  profile: string | undefined,
  filters: VocabularyFilters,
  client: ApiClient,
) {
  return infiniteQueryOptions({
    queryKey: wordKeys.userVocabularyList(profile, filters),
    initialPageParam: FIRST_PAGE,
    queryFn: async ({ pageParam, signal }) =>
      bodyOf(
        await client.GET('/v1/user-vocabularies', {
          params: { query: userVocabularyListQuery(filters, pageParam) },
          signal,
        }),
      ),
    getNextPageParam: nextPageParam,
  });
}

/** The saved words under the word bank's filters, a page of 20 at a time. */
export function useUserVocabularyList(client: ApiClient = apiClient) {
  const { profile, ready } = useProfileScope(client);
  const filters = useVocabularyFilterStore(useShallow(pickVocabularyFilters));
  return useInfiniteQuery({ ...userVocabularyListOptions(profile, filters, client), enabled: ready });
}

/**
 * Whether the saved words' list is loading its next page, read on its own: the part of the
 * screen that shows it renders when a page is asked for, and the rest of the screen does not.
 * (Of the saved-word queries only the list loads pages, and only the shown one loads more.)
 */
export function useUserVocabularyListLoadingMore(): boolean {
  return (
    useIsFetching({
      queryKey: wordKeys.userVocabularies,
      predicate: (query) => query.state.fetchMeta?.fetchMore?.direction === 'forward',
    }) > 0
  );
}

/**
 * Asks for the first page `useUserVocabularyList` will read, when nothing of it is cached and
 * the profiles have been read (else the list asks itself once they are): the word-bank tab
 * calls it at the press, so the page is on its way while the screen's code loads.
 */
export function prefetchUserVocabularyList(queryClient: QueryClient, client: ApiClient = apiClient) {
  const profiles = queryClient.getQueryState<LearningProfile[]>(accountKeys.learningProfiles);
  if (profiles?.status !== 'success') return;
  const filters = pickVocabularyFilters(useVocabularyFilterStore.getState());
  const options = userVocabularyListOptions(activeProfileId(profiles.data), filters, client);
  if (queryClient.getQueryState(options.queryKey) !== undefined) return;
  void queryClient.prefetchInfiniteQuery(options);
}

export function useUserVocabulary(id: string | undefined, client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: wordKeys.userVocabulary(profile, id),
    queryFn: async ({ signal }) =>
      dataOf(await client.GET('/v1/user-vocabularies/{id}', { params: { path: { id: id! } }, signal })),
    enabled: Boolean(id),
  });
}

/** The learner's saved word of a shared entry, or null when they have not saved it. */
export function useUserVocabularyByVocabularyId(
  vocabularyId: string | undefined,
  client: ApiClient = apiClient,
) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: wordKeys.userVocabularyByVocabularyId(profile, vocabularyId),
    queryFn: async ({ signal }) => {
      const page = bodyOf(
        await client.GET('/v1/user-vocabularies', {
          params: { query: { vocabularyId: [vocabularyId!], limit: 1 } },
          signal,
        }),
      );
      return page?.data?.[0] ?? null;
    },
    enabled: Boolean(vocabularyId),
  });
}

/** The words saved today (local time), from the 100 newest. */
export function useTodayVocabulary(client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: wordKeys.todayVocabulary(profile),
    queryFn: async ({ signal }) => {
      const page = bodyOf(
        await client.GET('/v1/user-vocabularies', {
          params: {
            query: { page: FIRST_PAGE, limit: TODAY_SAMPLE_SIZE, orderBy: 'createdAt', direction: 'desc' },
          },
          signal,
        }),
      );
      return selectTodayVocabulary(page?.data ?? []);
    },
  });
}

/** The context tags with their labels; they rarely change, so they stay fresh for an hour. */
export function useVocabularyContexts(client: ApiClient = apiClient) {
  return useQuery({
    queryKey: wordKeys.vocabularyContexts,
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/vocabulary-contexts', { signal })) ?? [],
    staleTime: HOUR_MS,
    gcTime: HOUR_MS,
  });
}

export function useVocabularyStats(client: ApiClient = apiClient) {
  const { profile, ready } = useProfileScope(client);
  return useQuery({
    queryKey: wordKeys.vocabularyStatsOf(profile),
    queryFn: async ({ signal }) =>
      readVocabularyStats(dataOf(await client.GET('/v1/user-vocabularies/stats', { signal }))),
    enabled: ready,
  });
}

/** Whether any of the word bank's filters narrows the list. */
const anyFilter = ({ cefrLevels, contextTags, dateRange, source, memory }: VocabularyFilters) =>
  cefrLevels.length > 0 || contextTags.length > 0 || dateRange !== null || source !== null || memory !== null;

/**
 * Reads the statistics again when the saved words' list, with no filter, counts another total
 * than they do: the bank changed since they were read, most often through the other window (a
 * word saved in the capture panel), whose cache is its own.
 */
export function useVocabularyStatsFollowingList(
  pages: readonly { pagination: { total: number } }[] | undefined,
  statsTotal: number | undefined,
) {
  const queryClient = useQueryClient();
  const filtered = useVocabularyFilterStore(anyFilter);
  const listTotal = filtered ? undefined : pages?.at(-1)?.pagination.total;
  useEffect(() => {
    if (listTotal === undefined || statsTotal === undefined || listTotal === statsTotal) return;
    void queryClient.invalidateQueries({ queryKey: wordKeys.vocabularyStats });
  }, [queryClient, listTotal, statsTotal]);
}

/**
 * A function giving the label of a context tag from the cached tags, in the given language or
 * else the preferences' target language.
 */
export function useVocabularyContextLabel(client: ApiClient = apiClient) {
  const { data: contexts } = useVocabularyContexts(client);
  const targetLanguage = usePreferences(undefined, client).data?.targetLanguage;
  const contextsByCode = useMemo(
    () => new Map((contexts ?? []).map((context) => [context.code.trim().toLowerCase(), context])),
    [contexts],
  );
  return useCallback(
    (code: string, language?: string) =>
      resolveVocabularyContextLabel(contextsByCode, code, language ?? targetLanguage),
    [contextsByCode, targetLanguage],
  );
}
