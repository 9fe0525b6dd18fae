// Practice answers that could not reach the service, kept until the drain sends them.
import type { components } from '../api/schema';
import { newEntryStamp, offlineQueue } from './queue-storage';

export const PENDING_ATTEMPTS_KEY = '@korvel/pending-attempts';

type SubmittedAnswer = components['schemas']['SubmittedAnswer'];

export interface PendingAttemptInput {
  /** Absent (or null) when nobody was signed in. */
  userId?: string | null;
  sessionId: string;
  itemId: string;
  submittedAnswer: SubmittedAnswer;
  responseTimeMs: number;
}

export interface PendingAttempt {
  userId?: string;
  sessionId: string;
  itemId: string;
  submittedAnswer: SubmittedAnswer;
  responseTimeMs: number;
  id: string;
  queuedAt: number;
}

const queue = offlineQueue<PendingAttempt>(PENDING_ATTEMPTS_KEY);

export function enqueuePendingAttempt(attempt: PendingAttemptInput): Promise<PendingAttempt> {
  const { userId, sessionId, itemId, submittedAnswer, responseTimeMs } = attempt;
  return queue.append({
    ...(userId ? { userId } : {}),
    sessionId,
    itemId,
    submittedAnswer,
    responseTimeMs,
    ...newEntryStamp(),
  });
}

export const listPendingAttempts = queue.list;
export const removePendingAttempt = queue.remove;
