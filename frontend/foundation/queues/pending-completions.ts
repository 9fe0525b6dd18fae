// Practice-session completions that could not reach the service; at most one per session.
import { newEntryStamp, offlineQueue } from './queue-storage';

const PENDING_COMPLETIONS_KEY = '@korvel/pending-completions';

export interface PendingCompletion {
  id: string;
  sessionId: string;
  userId?: string;
  queuedAt: number;
}

const queue = offlineQueue<PendingCompletion>(PENDING_COMPLETIONS_KEY);

/** Queues the completion of a session, or gives the one already queued for it (nothing written). */
export function enqueuePendingCompletion(
  sessionId: string,
  userId?: string | null,
): Promise<PendingCompletion> {
  return queue.change((entries) => {
    const queued = entries.find((entry) => entry.sessionId === sessionId);
    if (queued) return { result: queued };
    const { id, queuedAt } = newEntryStamp();
    const entry: PendingCompletion = { id, sessionId, ...(userId ? { userId } : {}), queuedAt };
    return { entries: [...entries, entry], result: entry };
  });
}

export const listPendingCompletions = queue.list;
export const removePendingCompletion = queue.remove;
