// The phrasebook's queries and mutations: the paged list under its filters, one phrase, its
// practice log, and saving, choosing a rendering and deleting.
import { useInfiniteQuery, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import { FIRST_PAGE, nextPageParam } from '../../api/envelope';
import { useActiveProfileId } from '../account/learning-profiles';
import { practiceKeys } from '../practice/practice-keys';
import { bodyOf, dataOf } from '../service-result';
import { useProfileScope } from '../words/words-queries';
import { phraseKeys } from './phrases-keys';
import type { PhraseListFilters, SavePhraseBody } from './phrases-records';

const PHRASE_LIST_PAGE_SIZE = 20;

/** The query of one page of the list, members in the order they are sent; unset filters are left out. */
function userPhraseListQuery(filters: PhraseListFilters, page: number) {
  return {
    page,
    limit: PHRASE_LIST_PAGE_SIZE,
    function: filters.function || undefined,
    register: filters.register || undefined,
    kind: filters.kind || undefined,
    search: filters.search || undefined,
  };
}

export function useUserPhraseList(filters: PhraseListFilters, client: ApiClient = apiClient) {
  const { profile, ready } = useProfileScope(client);
  return useInfiniteQuery({
    queryKey: phraseKeys.list(profile, filters),
    initialPageParam: FIRST_PAGE,
    queryFn: async ({ pageParam, signal }) =>
      bodyOf(
        await client.GET('/v1/user-phrases', {
          params: { query: userPhraseListQuery(filters, pageParam) },
          signal,
        }),
      ),
    getNextPageParam: nextPageParam,
    enabled: ready,
  });
}

export function useUserPhrase(id: string | undefined, client: ApiClient = apiClient) {
  return useQuery({
    queryKey: phraseKeys.detail(id),
    queryFn: async ({ signal }) =>
      dataOf(await client.GET('/v1/user-phrases/{id}', { params: { path: { id: id ?? '' } }, signal })),
    enabled: Boolean(id),
  });
}

export function usePhraseLog(id: string | undefined, client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: phraseKeys.log(profile, id),
    queryFn: async ({ signal }) =>
      dataOf(
        await client.GET('/v1/practice/phrases/{id}/log', {
          params: { path: { id: id ?? '' } },
          signal,
        }),
      ),
    enabled: Boolean(id),
  });
}

export function useSavePhraseMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (payload: SavePhraseBody) =>
      dataOf(await client.POST('/v1/user-phrases', { body: payload })),
    onSuccess: () =>
      Promise.all([
        queryClient.invalidateQueries({ queryKey: phraseKeys.all }),
        queryClient.invalidateQueries({ queryKey: practiceKeys.queues }),
      ]),
  });
}

export function useUpdatePhraseSelectionMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async ({ id, selectedIndex }: { id: string; selectedIndex: number }) =>
      dataOf(
        await client.PATCH('/v1/user-phrases/{id}/selection', {
          params: { path: { id } },
          body: { selectedIndex },
        }),
      ),
    onSuccess: (phrase) => {
      queryClient.setQueryData(phraseKeys.detail(phrase.id), phrase);
      return queryClient.invalidateQueries({ queryKey: phraseKeys.all });
    },
  });
}

export function useDeletePhraseMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (id: string) => {
      bodyOf(await client.DELETE('/v1/user-phrases/{id}', { params: { path: { id } } }));
      return id;
    },
    onSuccess: () =>
      Promise.all([
        queryClient.invalidateQueries({ queryKey: phraseKeys.all }),
        queryClient.invalidateQueries({ queryKey: practiceKeys.queues }),
      ]),
  });
}
