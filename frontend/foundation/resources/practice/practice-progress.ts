// What a finished practice changes besides the session itself: the review queue, the
// statistics, the schedule's words and the words' histories, in every profile.
import type { QueryClient } from '@tanstack/react-query';
import { practiceKeys } from './practice-keys';

/**
 * Refreshes the learner's progress after a completed session. The queue is fetched again even
 * while no screen shows it: the board does not ask for it again when it comes back into view.
 */
export function refreshPracticeProgress(queryClient: QueryClient): Promise<unknown> {
  return Promise.all([
    queryClient.invalidateQueries({ queryKey: practiceKeys.queues, refetchType: 'all' }),
    queryClient.invalidateQueries({ queryKey: practiceKeys.stats }),
    queryClient.invalidateQueries({ queryKey: practiceKeys.allWords }),
    queryClient.invalidateQueries({ queryKey: practiceKeys.wordLogs }),
  ]);
}
