// A bare page of the test origin that gives the browser tests the offline lists and the
// window's drain, talking to the service of the page's own origin.
import { QueryClient } from '@tanstack/react-query';
import { createApiClient, setAccessTokenProvider } from '../../../frontend/foundation/api/api-client';
import {
  enqueuePendingAttempt,
  listPendingAttempts,
} from '../../../frontend/foundation/queues/pending-attempts';
import {
  enqueuePendingCompletion,
  listPendingCompletions,
} from '../../../frontend/foundation/queues/pending-completions';
import {
  enqueuePendingVocabulary,
  listPendingVocabularies,
} from '../../../frontend/foundation/queues/pending-vocabularies';
import { drainOfflineQueues } from '../../../frontend/foundation/queues/use-offline-queue-sync';

setAccessTokenProvider(() => 'test-token');
const client = createApiClient(location.origin);
const queryClient = new QueryClient();

Object.assign(window, {
  offlineQueues: {
    enqueueWord: (lemma: string, userId: string) =>
      enqueuePendingVocabulary({ language: 'de', lemma }, userId),
    enqueueAttempt: (sessionId: string, itemId: string, userId: string) =>
      enqueuePendingAttempt({
        userId,
        sessionId,
        itemId,
        submittedAnswer: { answer: itemId },
        responseTimeMs: 500,
      }),
    enqueueCompletion: (sessionId: string, userId: string) => enqueuePendingCompletion(sessionId, userId),
    drain: (userId: string) => drainOfflineQueues(userId, queryClient, client),
    lists: async () => ({
      words: (await listPendingVocabularies()).length,
      attempts: (await listPendingAttempts()).length,
      completions: (await listPendingCompletions()).length,
    }),
    hasLocks: () => Boolean(navigator.locks),
  },
});
document.title = 'ready';
