// The queries of practice: the review queue, the schedule's words and a word's history, the
// statistics, the sessions (paged list and detail), challenges and the motivational lines.
import { useInfiniteQuery, useQuery } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import { FIRST_PAGE, nextPageParam } from '../../api/envelope';
import { dateRangeQuery } from '../../stores/date-range';
import { useActiveProfileId } from '../account/learning-profiles';
import { bodyOf, dataOf } from '../service-result';
import { practiceKeys, type PracticeListFilters } from './practice-keys';
import {
  readExerciseStats,
  readWordLog,
  type Challenge,
  type ExerciseSession,
  type PracticeGroup,
  type PracticeQueue,
  type SessionResult,
} from './practice-records';

const PRACTICE_LIST_PAGE_SIZE = 20;
const QUEUE_POLL_MS = 2_000;
const SESSION_POLL_MS = 3_000;
const MOTIVATIONS_STALE_MS = 3_600_000;

/**
 * The same client, for paths that the typed description of the service does not hold. Every
 * practice path is in the description today, so this only widens the type.
 */
function asUntypedClient(client: ApiClient) {
  return client as unknown as {
    GET: (path: string, init?: object) => Promise<{ data?: unknown; error?: unknown; response: Response }>;
    POST: (path: string, init?: object) => Promise<{ data?: unknown; error?: unknown; response: Response }>;
    DELETE: (path: string, init?: object) => Promise<{ data?: unknown; error?: unknown; response: Response }>;
  };
}

/** Polled while the service is still writing the questions of due words. */
export function queueRefetchInterval(queue: PracticeQueue | undefined): number | false {
  return queue && queue.dueWordCount > 0 && queue.items.length === 0 ? QUEUE_POLL_MS : false;
}

/** Polled while the service is still preparing the session. */
export function sessionRefetchInterval(session: ExerciseSession | undefined): number | false {
  return session && (session.status === 'Pending' || session.status === 'Generating')
    ? SESSION_POLL_MS
    : false;
}

export function usePracticeQueue(client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: practiceKeys.queue(profile),
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/practice/queue', { signal })),
    refetchOnWindowFocus: false,
    refetchOnMount: false,
    refetchInterval: (query) => queueRefetchInterval(query.state.data),
  });
}

export function usePracticeWords(
  group: PracticeGroup | undefined,
  limit = 12,
  client: ApiClient = apiClient,
) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: practiceKeys.words(profile, group, limit),
    queryFn: async ({ signal }) =>
      dataOf(
        await client.GET('/v1/practice/words', {
          params: { query: { group: group!, limit } },
          signal,
        }),
      ),
    enabled: Boolean(group),
    refetchOnWindowFocus: false,
  });
}

export function useWordLog(vocabularyId: string | undefined, client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: practiceKeys.wordLog(profile, vocabularyId),
    queryFn: async ({ signal }) =>
      readWordLog(
        dataOf(
          await client.GET('/v1/practice/words/{vocabularyId}/log', {
            params: { path: { vocabularyId: vocabularyId! } },
            signal,
          }),
        ),
      ),
    enabled: Boolean(vocabularyId),
  });
}

export function useExerciseStats(client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: practiceKeys.statsOf(profile),
    queryFn: async ({ signal }) =>
      readExerciseStats(dataOf(await client.GET('/v1/exercises/stats', { signal }))),
  });
}

/** The query of one page of the session list, members in the order they are sent. */
function practiceListQuery(filters: PracticeListFilters, page: number) {
  return {
    page,
    limit: PRACTICE_LIST_PAGE_SIZE,
    status: filters.status.length > 0 ? [...filters.status] : undefined,
    type: filters.type.length > 0 ? [...filters.type] : undefined,
    ...dateRangeQuery(filters.dateRange),
  };
}

export function usePracticeList(filters: Partial<PracticeListFilters> = {}, client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  const full: PracticeListFilters = {
    status: filters.status ?? [],
    type: filters.type ?? [],
    dateRange: filters.dateRange ?? null,
  };
  return useInfiniteQuery({
    queryKey: practiceKeys.sessionList(profile, full),
    initialPageParam: FIRST_PAGE,
    queryFn: async ({ pageParam, signal }) =>
      bodyOf(
        await client.GET('/v1/exercises/sessions', {
          params: { query: practiceListQuery(full, pageParam) },
          signal,
        }),
      ),
    getNextPageParam: nextPageParam,
  });
}

/** One exercise session with its items. */
export async function fetchPracticeSession(
  id: string,
  signal?: AbortSignal,
  client: ApiClient = apiClient,
): Promise<ExerciseSession> {
  return dataOf(
    await client.GET('/v1/exercises/sessions/{id}', {
      params: { path: { id } },
      signal,
    }),
  );
}

export function usePracticeSession(id: string | undefined, client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: practiceKeys.session(profile, id),
    queryFn: ({ signal }) => fetchPracticeSession(id!, signal, client),
    enabled: Boolean(id),
    refetchInterval: (query) => sessionRefetchInterval(query.state.data),
  });
}

/** The ids of every word of a schedule group or memory band. */
export async function fetchPracticeWordIds(
  group: PracticeGroup,
  client: ApiClient = apiClient,
): Promise<string[]> {
  return (
    dataOf(
      await client.GET('/v1/practice/words/ids', {
        params: { query: { group } },
      }),
    ) ?? []
  );
}

/** The challenge made from a session, or null when it has none (the service answers 404). */
export async function fetchChallengeForSession(
  sessionId: string,
  client: ApiClient = apiClient,
): Promise<Challenge | null> {
  const result = await asUntypedClient(client).GET(
    `/v1/challenges/by-session/${encodeURIComponent(sessionId)}`,
  );
  if (result.response.status === 404) return null;
  return dataOf(result as { data?: { data: Challenge }; error?: unknown });
}

export function useChallengeForSessionQuery(sessionId: string | undefined, client: ApiClient = apiClient) {
  return useQuery({
    queryKey: practiceKeys.challengeForSession(sessionId),
    queryFn: () => fetchChallengeForSession(sessionId!, client),
    enabled: Boolean(sessionId),
    retry: false,
  });
}

export function useSentChallenges(limit = 10, client: ApiClient = apiClient) {
  return useQuery({
    queryKey: practiceKeys.sentChallenges(limit),
    queryFn: async ({ signal }) =>
      dataOf(
        await client.GET('/v1/challenges', {
          params: { query: { limit } },
          signal,
        }),
      ),
  });
}

export function useMotivations(locale?: string, client: ApiClient = apiClient) {
  return useQuery({
    queryKey: practiceKeys.motivations(locale),
    queryFn: async ({ signal }) =>
      dataOf(
        await client.GET('/v1/motivations', {
          params: { query: locale ? { locale } : {} },
          signal,
        }),
      ) ?? [],
    staleTime: MOTIVATIONS_STALE_MS,
  });
}

/** The graded attempts of a session (worksheets, duel mistakes, a finished session's mistakes). */
export async function fetchSessionResult(
  sessionId: string,
  client: ApiClient = apiClient,
): Promise<SessionResult> {
  return dataOf(
    await client.GET('/v1/exercises/sessions/{id}/result', {
      params: { path: { id: sessionId } },
    }),
  );
}
