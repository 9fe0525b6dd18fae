// Reading a media preference of the web view as a subscribable value.

/** Whether the query matches now; false where it cannot be asked. */
export function matchesMediaQuery(query: string): boolean {
  try {
    return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
      ? window.matchMedia(query).matches
      : false;
  } catch {
    return false;
  }
}

/** Calls `onChange` whenever the query's answer changes; returns the unsubscribe. */
export function subscribeMediaQuery(query: string, onChange: () => void): () => void {
  try {
    if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return () => {};
    const list = window.matchMedia(query);
    list.addEventListener('change', onChange);
    return () => list.removeEventListener('change', onChange);
  } catch {
    return () => {};
  }
}
