// Reading a media preference of the web view as a subscribable value.

// Each matchMedia call parses and evaluates the query afresh, and screens ask on every render:
// the list, which follows the page, is made once per query (and again when matchMedia itself is
// replaced, as tests do).
let madeBy: typeof window.matchMedia | undefined;
const lists = new Map<string, MediaQueryList>();
function listOf(query: string): MediaQueryList {
  if (madeBy !== window.matchMedia) {
    madeBy = window.matchMedia;
    lists.clear();
  }
  let list = lists.get(query);
  if (!list) lists.set(query, (list = window.matchMedia(query)));
  return list;
}

/** Whether the query matches now; false where it cannot be asked. */
export function matchesMediaQuery(query: string): boolean {
  try {
    return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
      ? listOf(query).matches
      : false;
  } catch {
    return false;
  }
}

/** Calls `onChange` whenever the query's answer changes; returns the unsubscribe. */
export function subscribeMediaQuery(query: string, onChange: () => void): () => void {
  try {
    if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return () => {};
    const list = listOf(query);
    list.addEventListener('change', onChange);
    return () => list.removeEventListener('change', onChange);
  } catch {
    return () => {};
  }
}
