// Sends the queued offline writes of the signed-in learner: when the window becomes signed in
// (or the learner changes) and each time the page becomes visible again. No timer.
import { useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { apiClient, type ApiClient } from '../api/api-client';
import { useAuth } from '../auth/use-auth';
import { isSessionDetailKey, practiceKeys } from '../resources/practice/practice-keys';
import { refreshPracticeProgress } from '../resources/practice/practice-progress';
import { refreshWordCaches } from '../resources/words/words-mutations';
import { drainPendingAttempts, drainPendingVocabularies } from './offline-drains';

// One drain at a time in this window; the drains' own locks keep the two windows apart.
let drainRunning = false;

async function refreshAfterAttempts(queryClient: QueryClient, touchedSessionIds: readonly string[]) {
  const touched = new Set(touchedSessionIds);
  await Promise.all([
    queryClient.invalidateQueries({
      predicate: ({ queryKey }) => isSessionDetailKey(queryKey, touched),
    }),
    queryClient.invalidateQueries({ queryKey: practiceKeys.sessions }),
    refreshPracticeProgress(queryClient),
    queryClient.invalidateQueries({ queryKey: practiceKeys.leaderboards }),
  ]);
}

/**
 * One drain of this window: the answers and completions first, then the word saves whatever
 * the first step gave. Does nothing while a drain of this window is still running.
 */
export async function drainOfflineQueues(
  userId: string,
  queryClient: QueryClient,
  client: ApiClient = apiClient,
): Promise<void> {
  if (drainRunning) return;
  drainRunning = true;
  try {
    try {
      const attempts = await drainPendingAttempts(userId, client);
      if (attempts.succeeded > 0) await refreshAfterAttempts(queryClient, attempts.touchedSessionIds);
    } catch (failure) {
      console.warn('[offline-queue] answer drain failed', failure);
    }
    const words = await drainPendingVocabularies(userId, client);
    if (words.succeeded > 0) await refreshWordCaches(queryClient);
  } catch (failure) {
    console.warn('[offline-queue] word drain failed', failure);
  } finally {
    drainRunning = false;
  }
}

/** The drain hook of every window; idle while signed out. */
export function useOfflineQueueSync(): void {
  const userId = useAuth().user?.id;
  const queryClient = useQueryClient();
  useEffect(() => {
    if (!userId) return undefined;
    const drain = () => void drainOfflineQueues(userId, queryClient);
    const onVisibilityChange = () => {
      if (document.visibilityState === 'visible') drain();
    };
    drain();
    document.addEventListener('visibilitychange', onVisibilityChange);
    return () => document.removeEventListener('visibilitychange', onVisibilityChange);
  }, [userId, queryClient]);
}
