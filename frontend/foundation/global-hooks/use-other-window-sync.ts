// Keeps this window in step with what the other window changes: a sign-in, renewal or
// sign-out there is adopted here, and words saved or deleted there are read again here
// (the word bank, home and statistics all show them).
import { useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { useAuthStore } from '../auth/auth-store';
import { refreshPracticeProgress } from '../resources/practice/practice-progress';
import { invalidateWordCaches } from '../resources/words/words-mutations';
import { followSessionChangesOfOtherWindows, followWordChangesOfOtherWindows } from '../windows/other-window';

export function useOtherWindowSync(): void {
  const queryClient = useQueryClient();
  useEffect(() => followSessionChangesOfOtherWindows(() => void useAuthStore.getState().hydrate()), []);
  useEffect(
    () =>
      followWordChangesOfOtherWindows(() => {
        void invalidateWordCaches(queryClient);
        void refreshPracticeProgress(queryClient);
      }),
    [queryClient],
  );
}
