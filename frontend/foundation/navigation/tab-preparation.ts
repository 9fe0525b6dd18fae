// The word-bank tab need not wait for its press to start loading: its code loads once the
// signed-in area has settled, and its first page is asked for at the press, into the query the
// screen reads.
import { useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { prefetchUserVocabularyList } from '../resources/words/words-queries';
import type { Tab } from './tabs';

/** Without idle callbacks, the code loads this long after the service has answered. */
const IDLE_FALLBACK_MS = 500;

const loadWordBank = () => import('../../routes/(protected)/vocabularys');

/** What the tab's screen can start before it runs: called at the press. */
export function prepareTab(tab: Tab, queryClient: QueryClient) {
  if (tab.route === 'vocabularys') prefetchUserVocabularyList(queryClient);
}

/** Runs `task` at the page's next idle moment; returns its cancel. */
function onIdle(task: () => void): () => void {
  if (typeof requestIdleCallback === 'function') {
    const id = requestIdleCallback(task);
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(task, IDLE_FALLBACK_MS);
  return () => clearTimeout(id);
}

/**
 * Loads the word bank's code once the first screen has what it asked of the service and the
 * page is idle: a press on the tab then waits only for its data. Nothing loads at start-up.
 */
export function usePreloadWordBankWhenSettled() {
  const queryClient = useQueryClient();
  useEffect(() => {
    let cancelIdle: (() => void) | undefined;
    const cache = queryClient.getQueryCache();
    const settled = () => queryClient.isFetching() === 0;
    const preload = () => {
      cancelIdle = onIdle(() => void loadWordBank());
    };
    if (settled()) {
      preload();
      return () => cancelIdle?.();
    }
    const unsubscribe = cache.subscribe(() => {
      if (cancelIdle || !settled()) return;
      unsubscribe();
      preload();
    });
    return () => {
      unsubscribe();
      cancelIdle?.();
    };
  }, [queryClient]);
}
