// The practices tab: the board's data and what its buttons do. The schedule itself is the
// service's; the board reads it and shows it.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { notifyAction } from '../../bridge/native-dialogs';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import { HelpGuideTour, useHelpGuide } from '../../foundation/help-guide/help-guide';
import { PRACTICES_TOUR_CODE, PRACTICES_TOUR_STEPS } from '../../foundation/design-system/help-guide-tours';
import { useStartPracticeSessionMutation } from '../../foundation/resources/practice/practice-mutations';
import {
  fetchPracticeWordIds,
  useExerciseStats,
  usePracticeList,
  usePracticeQueue,
  usePracticeWords,
} from '../../foundation/resources/practice/practice-queries';
import { useUserPhraseList } from '../../foundation/resources/phrases/phrases';
import { useVocabularyFilterStore } from '../../foundation/stores/vocabulary-filter-store';
import {
  latestCompletedSession,
  queueMissesDueWords,
  reckoningFigures,
  type PracticeBand,
} from './board-figures';
import { PracticeBoard } from './practice-board';
import { routeTo } from '../../foundation/navigation/addresses';

const SAMPLE_SIZE = 3;
const COMPLETED_ONLY = { status: ['Completed'] } as const;
const ALL_PHRASES = {} as const;

export function PracticesScreen() {
  const { t } = useTranslation('practices');
  const { t: errorText } = useTranslation('errors');
  const navigate = useNavigate();
  const guide = useHelpGuide(PRACTICES_TOUR_CODE);

  const queue = usePracticeQueue();
  const stats = useExerciseStats();
  const now = usePracticeWords('now', SAMPLE_SIZE);
  const thisWeek = usePracticeWords('thisWeek', SAMPLE_SIZE);
  const later = usePracticeWords('later', SAMPLE_SIZE);
  const learning = usePracticeWords('learning', SAMPLE_SIZE);
  const settling = usePracticeWords('settling', SAMPLE_SIZE);
  const settled = usePracticeWords('settled', SAMPLE_SIZE);
  // Only completed sessions are asked for: the latest of them may lie behind many open ones.
  const completed = usePracticeList(COMPLETED_ONLY);
  const phrases = useUserPhraseList(ALL_PHRASES);
  const start = useStartPracticeSessionMutation();
  const [openingBand, setOpeningBand] = useState(false);

  // What the statistics count as due, the board can start: a queue read before new words were
  // saved is read again.
  const queueBehind = queueMissesDueWords(queue, stats);
  const refetchQueue = queue.refetch;
  useEffect(() => {
    if (queueBehind) void refetchQueue();
  }, [queueBehind, refetchQueue]);

  const figures = reckoningFigures(queue.data, stats.data);
  const schedule = useMemo(
    () => [now.data, thisWeek.data, later.data],
    [now.data, thisWeek.data, later.data],
  );
  const samples = useMemo(
    () => ({ learning: learning.data, settling: settling.data, settled: settled.data }),
    [learning.data, settling.data, settled.data],
  );
  const latestSession = latestCompletedSession(completed.data?.pages[0]?.data);

  const failure = useCallback(
    (title: string, error: unknown) =>
      notifyAction({ title, message: resolveErrorMessage(toApiError(error), errorText) }),
    [errorText],
  );

  const onPressPractice = useCallback(() => {
    start.mutate(undefined, {
      onSuccess: (session) => navigate(routeTo.practiceSession(session.id)),
      onError: (error) => failure(t('alerts.startFailed'), error),
    });
  }, [start, navigate, failure, t]);

  const onOpenBankGroup = useCallback(
    async (band: PracticeBand, label: string) => {
      if (openingBand) return;
      setOpeningBand(true);
      try {
        const ids = await fetchPracticeWordIds(band);
        if (ids.length === 0) {
          notifyAction({ title: label, message: t('board.bank.emptyBand') });
          return;
        }
        const filters = useVocabularyFilterStore.getState();
        filters.reset();
        filters.setMemory({ label, vocabularyIds: ids });
        navigate(routeTo.wordBank());
      } catch (error) {
        failure(t('board.bank.openFailed'), error);
      } finally {
        setOpeningBand(false);
      }
    },
    [openingBand, navigate, failure, t],
  );

  return (
    <>
      <PracticeBoard
        figures={figures}
        stats={stats.data}
        schedule={schedule}
        scheduleLoading={now.isPending || thisWeek.isPending || later.isPending}
        samples={samples}
        latestSession={latestSession}
        isStartingPractice={start.isPending}
        onPressPractice={onPressPractice}
        onOpenBankGroup={(band, label) => void onOpenBankGroup(band, label)}
        onOpenBank={() => navigate(routeTo.wordBank())}
        onOpenPhrases={() => navigate(routeTo.wordBank({ deck: 'phrases' }))}
        phraseCount={phrases.data?.pages[0]?.pagination.total}
        boardRef={guide.register('quick')}
        scrollProps={guide.scrollProps}
      />
      <HelpGuideTour guide={guide} tour="practices" steps={PRACTICES_TOUR_STEPS} />
    </>
  );
}
