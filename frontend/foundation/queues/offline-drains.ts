// Sends the learner's queued writes again. Each drain holds a lock shared by both windows for
// as long as it runs, so an entry is never sent by both; the lists themselves are changed only
// through their own locked updates, so entries queued meanwhile by either window are kept.
import { apiClient, isAnswerAfterRefresh, type ApiClient } from '../api/api-client';
import { isNetworkError } from '../api/api-error';
import { withExclusiveLock } from './exclusive-lock';
import { listPendingAttempts, removePendingAttempt } from './pending-attempts';
import { listPendingCompletions, removePendingCompletion } from './pending-completions';
import { listPendingVocabularies, removePendingVocabulary } from './pending-vocabularies';
import { belongsTo } from './queue-storage';

const ATTEMPT_DRAIN_LOCK = '@korvel/drain-attempts';
const VOCABULARY_DRAIN_LOCK = '@korvel/drain-vocabularies';

/**
 * How sending one entry went:
 * - sent: the service took it;
 * - rejected: the service refused the entry itself (4xx), so it is dropped;
 * - held: the entry is not at fault (no connection, a 5xx, or a 401 without a refreshed
 *   repeat); it stays queued and this drain stops.
 */
type SendOutcome = 'sent' | 'rejected' | 'held';

async function send(request: () => Promise<{ response: Response }>): Promise<SendOutcome> {
  let response: Response;
  try {
    ({ response } = await request());
  } catch (failure) {
    // No answer at all, or a request step failed: nothing says the entry was wrong.
    if (!isNetworkError(failure)) console.warn('[offline-queue] send failed', failure);
    return 'held';
  }
  const { status } = response;
  if (status >= 200 && status < 300) return 'sent';
  // A 401 reaches us after the refresh step. The entry is at fault only when the session was
  // refreshed and the repeated request was refused again; without a refresh (no refresh token,
  // or a renewal that failed and signed the learner out) the entry is kept for a later drain.
  if (status === 401) return isAnswerAfterRefresh(response) ? 'rejected' : 'held';
  if (status >= 400 && status < 500) return 'rejected';
  return 'held';
}

export interface AttemptDrainResult {
  succeeded: number;
  /** The learner's entries still in the attempt and completion lists. */
  remaining: number;
  /** The sessions of the entries sent, each once. */
  touchedSessionIds: string[];
}

export interface VocabularyDrainResult {
  succeeded: number;
  remaining: number;
}

/** Sends the learner's queued answers, then the completions of sessions with none left queued. */
export function drainPendingAttempts(
  userId: string,
  client: ApiClient = apiClient,
): Promise<AttemptDrainResult> {
  return withExclusiveLock(ATTEMPT_DRAIN_LOCK, async () => {
    const touched = new Set<string>();
    let succeeded = 0;
    let held = false;

    const attempts = (await listPendingAttempts()).filter((entry) => belongsTo(entry, userId));
    for (const attempt of attempts) {
      const outcome = await send(() =>
        client.POST('/v1/exercises/sessions/{id}/items/{itemId}/attempts', {
          params: { path: { id: attempt.sessionId, itemId: attempt.itemId } },
          body: {
            submittedAnswer: attempt.submittedAnswer,
            responseTimeMs: attempt.responseTimeMs,
          },
        }),
      );
      if (outcome === 'held') {
        held = true;
        break;
      }
      await removePendingAttempt(attempt.id);
      if (outcome === 'sent') {
        succeeded += 1;
        touched.add(attempt.sessionId);
      }
    }

    let remainingAttempts = (await listPendingAttempts()).filter((entry) => belongsTo(entry, userId));
    if (!held) {
      const sessionsWithAttempts = new Set(remainingAttempts.map((entry) => entry.sessionId));
      const completions = (await listPendingCompletions()).filter(
        (entry) => belongsTo(entry, userId) && !sessionsWithAttempts.has(entry.sessionId),
      );
      for (const completion of completions) {
        const outcome = await send(() =>
          client.POST('/v1/exercises/sessions/{id}/complete', {
            params: { path: { id: completion.sessionId } },
          }),
        );
        if (outcome === 'held') break;
        await removePendingCompletion(completion.id);
        if (outcome === 'sent') {
          succeeded += 1;
          touched.add(completion.sessionId);
        }
      }
      remainingAttempts = (await listPendingAttempts()).filter((entry) => belongsTo(entry, userId));
    }

    const remainingCompletions = (await listPendingCompletions()).filter((entry) => belongsTo(entry, userId));
    return {
      succeeded,
      remaining: remainingAttempts.length + remainingCompletions.length,
      touchedSessionIds: [...touched],
    };
  });
}

/** Sends the learner's queued word saves, oldest first. */
export function drainPendingVocabularies(
  userId: string,
  client: ApiClient = apiClient,
): Promise<VocabularyDrainResult> {
  return withExclusiveLock(VOCABULARY_DRAIN_LOCK, async () => {
    let succeeded = 0;
    const entries = (await listPendingVocabularies()).filter((entry) => belongsTo(entry, userId));
    for (const entry of entries) {
      const outcome = await send(() => client.POST('/v1/vocabularies', { body: entry.payload }));
      if (outcome === 'held') break;
      await removePendingVocabulary(entry.id);
      if (outcome === 'sent') succeeded += 1;
    }
    const remaining = (await listPendingVocabularies()).filter((entry) => belongsTo(entry, userId));
    return { succeeded, remaining: remaining.length };
  });
}
