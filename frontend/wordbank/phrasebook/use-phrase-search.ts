// The search term in effect: the trimmed field text once it has rested for 260 ms.
import { useEffect, useState } from 'react';

const SEARCH_DEBOUNCE_MS = 260;

export function usePhraseSearchTerm(text: string): string {
  const trimmed = text.trim();
  const [term, setTerm] = useState(trimmed);
  useEffect(() => {
    const timer = setTimeout(() => setTerm(trimmed), SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [trimmed]);
  return term;
}

/** The ask button works for a text of two characters or more that the book has nothing for. */
export function canAskFor(
  trimmed: string,
  state: { hasMatches: boolean; isSearching: boolean; isStreaming: boolean },
): boolean {
  return trimmed.length >= 2 && !state.hasMatches && !state.isSearching && !state.isStreaming;
}
