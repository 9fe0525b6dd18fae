// Starting, answering and completing practice sessions.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import { dataOf } from '../service-result';
import { isSessionDetailKey, practiceKeys } from './practice-keys';
import { refreshPracticeProgress } from './practice-progress';
import type { AttemptSubmission } from './practice-records';

/** Starts a session, or gives the one in progress. */
export function useStartPracticeSessionMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async () => dataOf(await client.GET('/v1/exercises/sessions/current')),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: practiceKeys.sessions }),
  });
}

export function useSubmitAttemptMutation(client: ApiClient = apiClient) {
  return useMutation({
    mutationFn: async ({ sessionId, itemId, submittedAnswer, responseTimeMs }: AttemptSubmission) =>
      dataOf(
        await client.POST('/v1/exercises/sessions/{id}/items/{itemId}/attempts', {
          params: { path: { id: sessionId, itemId } },
          body: { submittedAnswer, responseTimeMs },
        }),
      ),
  });
}

export function useCompleteSessionMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (sessionId: string) =>
      dataOf(
        await client.POST('/v1/exercises/sessions/{id}/complete', {
          params: { path: { id: sessionId } },
        }),
      ),
    onSuccess: (completion) =>
      Promise.all([
        queryClient.invalidateQueries({
          predicate: ({ queryKey }) => isSessionDetailKey(queryKey, new Set([completion.sessionId])),
        }),
        queryClient.invalidateQueries({ queryKey: practiceKeys.sessions }),
        refreshPracticeProgress(queryClient),
      ]),
  });
}
