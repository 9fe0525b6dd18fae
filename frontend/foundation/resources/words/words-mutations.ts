// Saving and deleting the learner's words. A save that cannot reach the service is queued
// for the drain; deletes take the words off the cached lists at once and put them back when
// the service refuses.
import {
  useMutation,
  useQueryClient,
  type InfiniteData,
  type QueryClient,
  type QueryKey,
} from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import { isNetworkError } from '../../api/api-error';
import type { PageEnvelope } from '../../api/envelope';
import { useAuthStore } from '../../auth/auth-store';
import { enqueuePendingVocabulary } from '../../queues/pending-vocabularies';
import { announceWordsChanged } from '../../windows/other-window';
import { bodyOf, dataOf } from '../service-result';
import { isUserVocabularyListKey, wordKeys } from './words-keys';
import type { CreateVocabularyPayload, UserVocabulary } from './words-records';

export type SaveVocabularyResult = { status: 'saved'; vocabulary: UserVocabulary } | { status: 'queued' };

type WordListData = InfiniteData<PageEnvelope<UserVocabulary>, number>;
type WordListSnapshot = [QueryKey, WordListData | undefined][];

/** Marks every profile's saved-word queries and statistics stale, reading the shown ones again. */
export function invalidateWordCaches(queryClient: QueryClient): Promise<void> {
  return Promise.all([
    queryClient.invalidateQueries({ queryKey: wordKeys.userVocabularies }),
    queryClient.invalidateQueries({ queryKey: wordKeys.vocabularyStats }),
  ]).then(() => undefined);
}

/** After this window changed the learner's words: its caches and the other window's are refreshed. */
export function refreshWordCaches(queryClient: QueryClient): Promise<void> {
  announceWordsChanged();
  return invalidateWordCaches(queryClient);
}

function cancelWordQueries(queryClient: QueryClient): Promise<void> {
  return queryClient.cancelQueries({ queryKey: wordKeys.userVocabularies });
}

/**
 * Saves a word. When the service cannot be reached at all, the payload is queued for the
 * signed-in learner (or for whoever signs in next) and the result is "queued"; an answer of
 * the service that refuses the save is thrown and nothing is queued.
 */
export function useCreateVocabularyMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    onMutate: () => cancelWordQueries(queryClient),
    mutationFn: async (payload: CreateVocabularyPayload): Promise<SaveVocabularyResult> => {
      let result;
      try {
        result = await client.POST('/v1/vocabularies', { body: payload });
      } catch (failure) {
        if (!isNetworkError(failure)) throw failure;
        const { isAuthenticated, user } = useAuthStore.getState();
        await enqueuePendingVocabulary(payload, isAuthenticated ? user?.id : null);
        return { status: 'queued' };
      }
      return { status: 'saved', vocabulary: dataOf(result) };
    },
    onSuccess: (result) => (result.status === 'saved' ? refreshWordCaches(queryClient) : undefined),
  });
}

/** Takes the ids off every cached word list and lowers each page's total by what it lost. */
function removeFromCachedLists(queryClient: QueryClient, ids: readonly string[]): WordListSnapshot {
  const removed = new Set(ids);
  const lists = { predicate: ({ queryKey }: { queryKey: QueryKey }) => isUserVocabularyListKey(queryKey) };
  const snapshot = queryClient.getQueriesData<WordListData>(lists);
  queryClient.setQueriesData<WordListData>(lists, (list) => {
    if (!list?.pages) return list;
    return {
      ...list,
      pages: list.pages.map((page) => {
        const kept = page.data.filter((word) => !removed.has(word.id));
        const lost = page.data.length - kept.length;
        if (lost === 0) return page;
        return {
          ...page,
          data: kept,
          pagination: { ...page.pagination, total: Math.max(0, page.pagination.total - lost) },
        };
      }),
    };
  });
  return snapshot;
}

function useOptimisticDelete<Variables, Result>(
  send: (variables: Variables) => Promise<Result>,
  idsOf: (variables: Variables) => readonly string[],
) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: send,
    onMutate: async (variables: Variables) => {
      await cancelWordQueries(queryClient);
      return removeFromCachedLists(queryClient, idsOf(variables));
    },
    onError: (_failure, _variables, snapshot) => {
      for (const [key, data] of snapshot ?? []) queryClient.setQueryData(key, data);
    },
    onSettled: () => refreshWordCaches(queryClient),
  });
}

export function useDeleteVocabularyMutation(client: ApiClient = apiClient) {
  return useOptimisticDelete(
    async (id: string) => {
      bodyOf(await client.DELETE('/v1/user-vocabularies/{id}', { params: { path: { id } } }));
    },
    (id) => [id],
  );
}

/** Deletes several saved words; gives how many the service deleted (0 when it does not say). */
export function useBulkDeleteVocabularyMutation(client: ApiClient = apiClient) {
  return useOptimisticDelete(
    async (ids: readonly string[]) => {
      const result = dataOf(
        await client.POST('/v1/user-vocabularies/bulk-delete', { body: { ids: [...ids] } }),
      );
      return result?.deleted ?? 0;
    },
    (ids) => ids,
  );
}
