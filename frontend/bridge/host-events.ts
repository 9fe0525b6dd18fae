// Listening to the events the host sends to this page's window.
import { readHostBridge, type HostUnlisten } from './host-bridge';

/** Events the host sends to the pages. */
export const HOST_EVENTS = {
  clipboardCapture: 'clipboard-capture',
  quitOnboarding: 'quit-onboarding',
  deepLink: 'deep-link://new-url',
} as const;

/** The bridge offers event listening (never in a plain browser). */
export function canListenToHostEvents(): boolean {
  return typeof readHostBridge()?.event?.listen === 'function';
}

/**
 * Calls `handler` with the payload of every `event` the host sends to this window until the
 * returned function is called. The stop function works at once, also before the host has
 * confirmed the listener: a registration that completes later is removed right away. Without
 * event listening, and when the registration fails, nothing is heard and nothing is thrown.
 * `onSettled` runs once the host has confirmed (or refused) the listener: from then on no
 * event is missed.
 */
export function listenToHostEvent<T = unknown>(
  event: string,
  handler: (payload: T) => void,
  onSettled?: () => void,
): () => void {
  const group = readHostBridge()?.event;
  if (typeof group?.listen !== 'function') return () => {};

  let stopped = false;
  let unlisten: HostUnlisten | null = null;
  const stopQuietly = (stop: HostUnlisten) => {
    try {
      Promise.resolve(stop()).catch(() => {});
    } catch {
      // The host forgot the listener already.
    }
  };

  let registered: Promise<unknown>;
  try {
    registered = Promise.resolve(
      group.listen<T>(event, (message) => {
        if (!stopped) handler(message?.payload);
      }),
    );
  } catch {
    onSettled?.();
    return () => {};
  }
  registered.then(
    (stop) => {
      if (typeof stop === 'function') {
        if (stopped) stopQuietly(stop as HostUnlisten);
        else unlisten = stop as HostUnlisten;
      }
      onSettled?.();
    },
    () => onSettled?.(),
  );

  return () => {
    if (stopped) return;
    stopped = true;
    if (unlisten) stopQuietly(unlisten);
    unlisten = null;
  };
}
