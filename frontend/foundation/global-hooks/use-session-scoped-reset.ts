// Per-learner state of this window is dropped whenever the signed-in learner changes.
import { useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useEffect, useRef } from 'react';
import { useAuthStore, type AuthState } from '../auth/auth-store';
import { usePracticeStore } from '../stores/practice-store';
import { useVocabularySelectionStore } from '../stores/vocabulary-selection-store';
import { usePendingThemeStore } from '../theme/pending-theme';

const learnerIdOf = (state: AuthState): string | null =>
  state.isAuthenticated ? (state.user?.id ?? null) : null;

function dropLearnerState(queryClient: QueryClient): void {
  queryClient.clear();
  const practice = usePracticeStore.getState();
  practice.resetRun();
  // The last run's score and mistakes were the previous learner's too.
  practice.clearLastCompletion();
  practice.setLastRunMistakes([]);
  useVocabularySelectionStore.getState().exitSelectionMode();
  // Appearance choices not yet stored belong to the previous learner's account.
  usePendingThemeStore.getState().clear();
}

/**
 * Sign-in, sign-out or another learner: the query cache, the practice run and the word-bank
 * selection are dropped. It listens to the session store itself rather than waiting for a
 * render, so no screen ever draws the new learner with the previous learner's data.
 */
export function useSessionScopedReset(): void {
  const queryClient = useQueryClient();
  const remembered = useRef<string | null>(learnerIdOf(useAuthStore.getState()));

  useEffect(() => {
    const follow = (state: AuthState) => {
      const learnerId = learnerIdOf(state);
      if (learnerId === remembered.current) return;
      remembered.current = learnerId;
      dropLearnerState(queryClient);
    };
    // A change between the first render and this subscription counts too.
    follow(useAuthStore.getState());
    return useAuthStore.subscribe(follow);
  }, [queryClient]);
}
