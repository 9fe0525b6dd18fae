// The mistakes of a session read back from the service, for a session opened after it was
// completed: the mistakes screen then shows that session's own wrong answers, not those of
// whichever run this window finished last.
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { fetchSessionResult } from '../../foundation/resources/practice/practice-queries';
import type { ExerciseSession, SessionResult } from '../../foundation/resources/practice/practice-records';
import { usePracticeStore, type PracticeMistake } from '../../foundation/stores/practice-store';
import { describeAnswer, describeQuestion } from '../exercise-types';
import { routeTo } from '../../foundation/navigation/addresses';

/** The wrong answers of a session's result, in the order of its items. */
export function mistakesOfResult(
  session: Pick<ExerciseSession, 'items'>,
  result: SessionResult,
  noAnswer: string,
): PracticeMistake[] {
  const attempts = new Map(result.attempts.map((attempt) => [attempt.exerciseItemId, attempt]));
  return session.items.flatMap((item, index) => {
    const attempt = attempts.get(item.id);
    if (!attempt || attempt.isCorrect) return [];
    return [
      {
        questionIndex: index,
        question: describeQuestion(item).questionText,
        selectedText: describeAnswer(item, attempt.submittedAnswer) || noAnswer,
        correctText: describeAnswer(item, attempt.correctAnswer),
      },
    ];
  });
}

/** Opens the mistakes screen with the session's own mistakes, read from the service. */
export function useOpenSessionMistakes(session: ExerciseSession, title: string) {
  const { t } = useTranslation('practices');
  const navigate = useNavigate();
  return useCallback(async () => {
    const store = usePracticeStore.getState();
    try {
      const result = await fetchSessionResult(session.id);
      store.setLastRunMistakes(mistakesOfResult(session, result, t('runner.noAnswer')));
    } catch {
      // Without the result nothing of another run may show.
      store.setLastRunMistakes([]);
    }
    navigate(routeTo.practiceMistakes({ title }));
  }, [navigate, session, t, title]);
}
