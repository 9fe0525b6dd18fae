// Runs one practice session: shows its items one after the other, sends each answer as soon as
// it is given (or queues it when the service cannot be reached), moves on 1.2 s after the
// grading, and completes the session once every item has a result.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isNetworkError, toApiError } from '../../foundation/api/api-error';
import { useAuth } from '../../foundation/auth/use-auth';
import { enqueuePendingAttempt } from '../../foundation/queues/pending-attempts';
import { enqueuePendingCompletion } from '../../foundation/queues/pending-completions';
import {
  useCompleteSessionMutation,
  useSubmitAttemptMutation,
} from '../../foundation/resources/practice/practice-mutations';
import type {
  ExerciseItem,
  ExerciseSession,
  SessionCompletion,
  SubmittedAnswer,
} from '../../foundation/resources/practice/practice-records';
import { usePracticeStore } from '../../foundation/stores/practice-store';
import { buildPromptExcerpt } from '../exercise-types';
import type { Submission } from '../exercises/exercise-view';
import {
  initialRunnerState,
  progressOf,
  runnerReducer,
  type RunnerAction,
  type RunnerState,
} from './runner-state';

const ADVANCE_DELAY_MS = 1_200;

export interface PracticeRunHandlers {
  /** Leaves for the practices screen (a completion that had to be queued). */
  onLeave: () => void;
}

/** The run store's progress for this session, or a fresh run when another one was active. */
function startProgress(sessionId: string) {
  const store = usePracticeStore.getState();
  store.startRun(sessionId);
  const { currentItemIndex, itemResults, mistakes } = usePracticeStore.getState();
  return { currentItemIndex, itemResults, mistakes };
}

export function usePracticeRun(session: ExerciseSession, { onLeave }: PracticeRunHandlers) {
  const { t } = useTranslation('practices');
  const { user } = useAuth();
  const submitAttempt = useSubmitAttemptMutation();
  const completeSession = useCompleteSessionMutation();
  const items = session.items;

  const [state, setState] = useState<RunnerState>(() =>
    runnerReducer(initialRunnerState(startProgress(session.id), items.length, Date.now()), {
      type: 'resume',
      at: Date.now(),
    }),
  );
  const stateRef = useRef(state);
  const [completion, setCompletion] = useState<SessionCompletion | null>(null);
  /** The last answer of the current item, for sending it again after a refusal. */
  const lastSubmission = useRef<{ itemId: string; submission: Submission } | null>(null);

  /** Applies an action at once; gives the state before and after, equal when it was ignored. */
  const dispatch = useCallback((action: RunnerAction) => {
    const before = stateRef.current;
    const after = runnerReducer(before, action);
    if (after !== before) {
      stateRef.current = after;
      setState(after);
    }
    return { before, after };
  }, []);

  // The run store keeps the progress, so leaving the route and coming back continues the run.
  useEffect(() => {
    if (usePracticeStore.getState().activeSessionId !== session.id) return;
    if (state.completion === 'done' || state.completion === 'queued') return;
    usePracticeStore.setState(progressOf(state));
  }, [session.id, state]);

  const advanceTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const scheduleAdvance = useCallback(() => {
    clearTimeout(advanceTimer.current);
    advanceTimer.current = setTimeout(() => dispatch({ type: 'advance', at: Date.now() }), ADVANCE_DELAY_MS);
  }, [dispatch]);
  useEffect(() => () => clearTimeout(advanceTimer.current), []);

  const userId = user?.id ?? null;
  const sendAttempt = useCallback(
    (itemId: string, submittedAnswer: SubmittedAnswer, responseTimeMs: number) =>
      submitAttempt.mutateAsync({ sessionId: session.id, itemId, submittedAnswer, responseTimeMs }),
    [submitAttempt, session.id],
  );
  const queueAttempt = useCallback(
    (itemId: string, submittedAnswer: SubmittedAnswer, responseTimeMs: number) =>
      enqueuePendingAttempt({ userId, sessionId: session.id, itemId, submittedAnswer, responseTimeMs }),
    [userId, session.id],
  );

  const submit = useCallback(
    async (submission: Submission) => {
      const current = stateRef.current;
      const index = current.currentItemIndex;
      const item = items[index];
      if (!item) return;
      const { before, after } = dispatch({ type: 'submit', itemId: item.id });
      if (after === before) return;
      lastSubmission.current = { itemId: item.id, submission };
      const responseTimeMs = Math.max(0, Date.now() - current.shownAt);
      try {
        const result = await sendAttempt(item.id, submission.submittedAnswer, responseTimeMs);
        const mistake = result.isCorrect
          ? null
          : {
              questionIndex: index,
              question: submission.question,
              ...promptBeside(item, submission.question),
              selectedText: submission.submittedText,
              correctText: submission.describeCorrectAnswer(result.correctAnswer),
            };
        dispatch({ type: 'graded', itemId: item.id, index, result, mistake });
        scheduleAdvance();
      } catch (failure) {
        if (isNetworkError(failure)) {
          await queueAttempt(item.id, submission.submittedAnswer, responseTimeMs);
          dispatch({ type: 'queued', index });
          scheduleAdvance();
        } else {
          dispatch({ type: 'failed', itemId: item.id, error: toApiError(failure) });
        }
      }
    },
    [dispatch, items, queueAttempt, scheduleAdvance, sendAttempt],
  );

  /** Sends the current item's last answer again after the service refused it. */
  const resend = useCallback(() => {
    const last = lastSubmission.current;
    const item = items[stateRef.current.currentItemIndex];
    if (last && item && last.itemId === item.id) void submit(last.submission);
  }, [items, submit]);

  /** An item without a usable view counts as wrong; its empty answer still reaches the service. */
  const skip = useCallback(async () => {
    const current = stateRef.current;
    const index = current.currentItemIndex;
    const item = items[index];
    if (!item) return;
    const responseTimeMs = Math.max(0, Date.now() - current.shownAt);
    const mistake = {
      questionIndex: index,
      question: buildPromptExcerpt(item),
      selectedText: t('runner.noAnswer'),
      correctText: t('runner.unsupportedSkipped'),
    };
    const { before, after } = dispatch({ type: 'skip', itemId: item.id, index, mistake, at: Date.now() });
    if (after === before) return;
    try {
      await sendAttempt(item.id, {}, responseTimeMs);
    } catch (failure) {
      // Without a connection the skip waits in the queue like any answer, so the completion
      // that follows is not refused for a missing answer.
      if (isNetworkError(failure)) await queueAttempt(item.id, {}, responseTimeMs).catch(() => {});
    } finally {
      dispatch({ type: 'skipSettled', itemId: item.id });
    }
  }, [dispatch, items, queueAttempt, sendAttempt, t]);

  const sessionId = session.id;
  const complete = useCallback(async () => {
    const { before, after } = dispatch({ type: 'completing' });
    if (after === before) return;
    try {
      const result = await completeSession.mutateAsync(sessionId);
      dispatch({ type: 'completed' });
      const store = usePracticeStore.getState();
      store.setLastRunMistakes(after.mistakes);
      store.resetRun();
      setCompletion(result);
    } catch (failure) {
      if (isNetworkError(failure)) {
        await enqueuePendingCompletion(sessionId, userId);
        dispatch({ type: 'completionQueued' });
        usePracticeStore.getState().setLastRunMistakes(after.mistakes);
        usePracticeStore.getState().resetRun();
        onLeave();
      } else {
        dispatch({ type: 'refused', error: toApiError(failure), at: Date.now() });
      }
    }
  }, [completeSession, dispatch, onLeave, sessionId, userId]);

  // The completion goes out once every item has a result and no skip is still on its way.
  // Sending it is the effect; the run's state follows the service's answer.
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect
    if (state.completion === 'wanted' && state.skipsInFlight.length === 0) void complete();
  }, [complete, state.completion, state.skipsInFlight.length]);

  return {
    state,
    completion,
    currentItem: items[state.currentItemIndex] ?? null,
    submit,
    resend,
    skip,
    dispatch,
  };
}

/**
 * The item's prompt for a mistake whose question is a general one ("Which word is this?"), so
 * that the mistakes list shows what was asked; nothing when the question already holds it.
 */
function promptBeside(item: ExerciseItem, question: string): { sentence?: string } {
  const excerpt = buildPromptExcerpt(item);
  return excerpt.startsWith(question) ? {} : { sentence: excerpt };
}
