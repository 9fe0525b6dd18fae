// A bare page that takes one practice session through the practice hooks against the real
// service: start, wait while the service prepares it, answer every item, complete. The
// service's address and the learner's access token come in the address's fragment.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { createApiClient, setAccessTokenProvider } from '../../../frontend/foundation/api/api-client';
import {
  useCompleteSessionMutation,
  useStartPracticeSessionMutation,
  useSubmitAttemptMutation,
} from '../../../frontend/foundation/resources/practice/practice-mutations';
import {
  useExerciseStats,
  usePracticeList,
  usePracticeSession,
} from '../../../frontend/foundation/resources/practice/practice-queries';
import type {
  AttemptResult,
  ExerciseItem,
  SessionCompletion,
  SubmittedAnswer,
} from '../../../frontend/foundation/resources/practice/practice-records';
import { hasUsablePrompt } from '../../../frontend/practice/exercise-types';

const fragment = new URLSearchParams(location.hash.slice(1));
setAccessTokenProvider(() => fragment.get('token'));
const client = createApiClient(fragment.get('service') ?? '');

// A learner who knows the letter games' words (the items carry them), matches each word with
// its own meaning, picks the first choice and gives up on what has to be typed.
function answerFor(item: ExerciseItem): SubmittedAnswer {
  const prompt = item.prompt as Record<string, unknown>;
  if (!hasUsablePrompt(item)) return {};
  switch (item.type) {
    case 'Hangman':
    case 'LetterGrid':
      return { answer: String(item.answerKey?.correctAnswer ?? '') };
    case 'Matching':
      return {
        pairs: (prompt.pairs as { vocabularyId: string; definition: string }[]).map((pair) => ({
          vocabularyId: pair.vocabularyId,
          submittedValue: pair.definition,
        })),
      };
    case 'SynonymOppositeMatch':
      return {
        pairs: (prompt.pairs as { vocabularyId: string; options: string[] }[]).map((pair) => ({
          vocabularyId: pair.vocabularyId,
          submittedValue: pair.options[0],
        })),
      };
    default:
      if (Array.isArray(prompt.options))
        return { selectedOptionId: (prompt.options[0] as { id: string }).id };
      return { answer: '' };
  }
}

function Driver() {
  const [sessionId, setSessionId] = useState<string>();
  const [statuses, setStatuses] = useState<string[]>([]);
  const [grades, setGrades] = useState<{ type: string; isCorrect: boolean }[]>([]);
  const [completion, setCompletion] = useState<SessionCompletion>();
  const start = useStartPracticeSessionMutation(client);
  const submit = useSubmitAttemptMutation(client);
  const complete = useCompleteSessionMutation(client);
  const session = usePracticeSession(sessionId, client);
  const stats = useExerciseStats(client);
  const completedList = usePracticeList({ status: ['Completed'] }, client);

  const status = session.data?.status;
  useEffect(() => {
    if (status) setStatuses((seen) => (seen.at(-1) === status ? seen : [...seen, status]));
  }, [status]);

  useEffect(() => {
    Object.assign(window, {
      practice: {
        sessionId,
        statuses,
        itemCount: session.data?.items.length ?? 0,
        totalScore: session.data?.totalScore ?? null,
        grades,
        completion: completion ?? null,
        overallAccuracy: stats.data?.overallAccuracy ?? null,
        completedSessions: completedList.data?.pages[0]?.pagination.total ?? null,
      },
    });
  });

  async function answerAll() {
    const items = session.data?.items ?? [];
    const results: { type: string; isCorrect: boolean }[] = [];
    for (const item of items) {
      const result: AttemptResult = await submit.mutateAsync({
        sessionId: sessionId!,
        itemId: item.id,
        submittedAnswer: answerFor(item),
        responseTimeMs: 700,
      });
      results.push({ type: item.type, isCorrect: result.isCorrect });
    }
    setGrades(results);
  }

  return (
    <div>
      <button
        id="start"
        onClick={() =>
          start.mutate(undefined, {
            onSuccess: (started) => {
              setStatuses([started.status]);
              setSessionId(started.id);
            },
          })
        }
      >
        start
      </button>
      <button id="answer" disabled={status !== 'Ready'} onClick={() => void answerAll()}>
        answer
      </button>
      <button id="complete" onClick={() => complete.mutate(sessionId!, { onSuccess: setCompletion })}>
        complete
      </button>
      <p id="status">{status ?? 'none'}</p>
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
    <Driver />
  </QueryClientProvider>,
);
document.title = 'ready';
