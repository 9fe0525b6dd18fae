// The offline lists: each a JSON array, oldest entry first, under one key of the web view's
// local storage, which both windows share. Every change runs under the list's lock.
import { withExclusiveLock } from './exclusive-lock';

async function readText(key: string): Promise<string | null> {
  return localStorage.getItem(key);
}

async function writeText(key: string, text: string): Promise<void> {
  localStorage.setItem(key, text);
}

function parseList<T>(text: string | null): T[] {
  if (text === null) return [];
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? (value as T[]) : [];
  } catch {
    // Unreadable text counts as an empty list; the next write replaces it.
    return [];
  }
}

/** What a change of a list gives back: the list to write (none: leave it as it is) and a result. */
interface QueueChange<T, R> {
  entries?: T[];
  result: R;
}

/** One offline list under its storage key. */
export interface OfflineQueue<T extends { id: string }> {
  /** Every entry, oldest first. */
  list(): Promise<T[]>;
  /**
   * Reads the list, lets `change` work on it and writes the list it gives, all under the list's
   * lock, so that no change made by the other window in between is lost.
   */
  change<R>(change: (entries: T[]) => QueueChange<T, R>): Promise<R>;
  /** Adds an entry at the end and gives it. */
  append(entry: T): Promise<T>;
  /** Removes the entry with this id, if it is still there. */
  remove(id: string): Promise<void>;
}

export function offlineQueue<T extends { id: string }>(key: string): OfflineQueue<T> {
  const list = async () => parseList<T>(await readText(key));
  const change = <R>(update: (entries: T[]) => QueueChange<T, R>) =>
    withExclusiveLock(`${key}#update`, async () => {
      const { entries, result } = update(await list());
      if (entries) await writeText(key, JSON.stringify(entries));
      return result;
    });
  return {
    list,
    change,
    append: (entry) => change((entries) => ({ entries: [...entries, entry], result: entry })),
    remove: (id) =>
      change((entries) => ({ entries: entries.filter((entry) => entry.id !== id), result: undefined })),
  };
}

/** A new entry's id and time: the time in ms since the epoch, "-", and random base-36 characters. */
export function newEntryStamp(now = Date.now()): {
  id: string;
  queuedAt: number;
} {
  const random = Math.random().toString(36).slice(2, 10);
  return { id: `${now}-${random}`, queuedAt: now };
}

/** An entry belongs to the learner when it names nobody or names them. */
export function belongsTo(entry: { userId?: string }, userId: string): boolean {
  return entry.userId === undefined || entry.userId === userId;
}
