// Word saves that could not reach the service, kept until the drain sends them.
import type { components } from '../api/schema';
import { newEntryStamp, offlineQueue } from './queue-storage';

export type CreateVocabularyPayload = components['schemas']['CreateVocabularyPayload'];

const PENDING_VOCABULARIES_KEY = '@korvel/pending-vocabularies';

export interface PendingVocabulary {
  id: string;
  /** The save body exactly as it would have been sent. */
  payload: CreateVocabularyPayload;
  /** Absent when nobody was signed in; then whoever signs in next sends it. */
  userId?: string;
  queuedAt: number;
}

const queue = offlineQueue<PendingVocabulary>(PENDING_VOCABULARIES_KEY);

export function enqueuePendingVocabulary(
  payload: CreateVocabularyPayload,
  userId?: string | null,
): Promise<PendingVocabulary> {
  const { id, queuedAt } = newEntryStamp();
  return queue.append({ id, payload, ...(userId ? { userId } : {}), queuedAt });
}

export const listPendingVocabularies = queue.list;
export const removePendingVocabulary = queue.remove;
