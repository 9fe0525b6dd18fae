// The main window and the capture panel each run their own copy of the front end; they share
// only the web view's storage and origin. What one copy changes that the other shows is told
// to the other here: the session through the storage event, the learner's words through a
// broadcast channel.
import { TOKEN_KEYS } from '../auth/token-storage';

const WORD_BANK_CHANNEL = 'korvel-word-bank';

interface WordBankMessage {
  type: 'words-changed';
  /** The page that sent it: a window's own follower skips what the window itself said. */
  from: string;
}

const thisPage = Math.random().toString(36).slice(2);
let announcer: BroadcastChannel | null | undefined;

function openChannel(): BroadcastChannel | null {
  return typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(WORD_BANK_CHANNEL);
}

/** Tells the other window that the learner's words changed (saved, deleted, sent from the queue). */
export function announceWordsChanged(): void {
  announcer ??= openChannel();
  const message: WordBankMessage = { type: 'words-changed', from: thisPage };
  announcer?.postMessage(message);
}

/** Calls `onChange` whenever another window announces a change of the learner's words. */
export function followWordChangesOfOtherWindows(onChange: () => void): () => void {
  const channel = openChannel();
  if (!channel) return () => undefined;
  channel.onmessage = (event: MessageEvent<Partial<WordBankMessage>>) => {
    if (event.data?.type === 'words-changed' && event.data.from !== thisPage) onChange();
  };
  return () => channel.close();
}

/**
 * Calls `onChange` when another window signs in, renews the session or signs out: the storage
 * event fires in every other page of the origin when the stored access token changes (or the
 * storage is cleared), never in the page that wrote it.
 */
export function followSessionChangesOfOtherWindows(onChange: () => void): () => void {
  if (typeof window === 'undefined') return () => undefined;
  const listener = (event: StorageEvent) => {
    if (event.key === null || event.key === TOKEN_KEYS.accessToken) onChange();
  };
  window.addEventListener('storage', listener);
  return () => window.removeEventListener('storage', listener);
}
