import { cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { client, fakeService, newQueryClient, PROFILE_ID, wrapperOf } from '../words/words-test-kit';
import { practiceKeys } from './practice-keys';
import { useCompleteSessionMutation, useSubmitAttemptMutation } from './practice-mutations';
import {
  fetchChallengeForSession,
  queueRefetchInterval,
  sessionRefetchInterval,
  useMotivations,
  usePracticeList,
  usePracticeQueue,
  usePracticeWords,
} from './practice-queries';
import type { ExerciseSession, PracticeQueue } from './practice-records';

function renderWith<T>(hook: () => T) {
  const queryClient = newQueryClient();
  return {
    queryClient,
    ...renderHook(hook, { wrapper: wrapperOf(queryClient) }),
  };
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const queue = (dueWordCount: number, items: number): PracticeQueue => ({
  dueWordCount,
  items: Array.from({ length: items }, (_, i) => ({
    id: `i${i}`,
    type: 'Flashcard',
    position: i,
    prompt: {},
  })),
  nextDueAt: null,
  reviewedToday: 0,
});

describe('polling', () => {
  it.each([
    [queue(3, 0), 2000],
    [queue(3, 2), false],
    [queue(0, 0), false],
    [undefined, false],
  ])('the queue %j is polled every %s ms', (data, interval) => {
    expect(queueRefetchInterval(data)).toBe(interval);
  });

  it.each([
    ['Pending', 3000],
    ['Generating', 3000],
    ['Ready', false],
    ['Completed', false],
  ] as const)('a %s session is polled every %s ms', (status, interval) => {
    expect(sessionRefetchInterval({ status } as ExerciseSession)).toBe(interval);
  });

  it('asks for the queue again until the questions of the due words are written', async () => {
    const answers = [queue(3, 0), queue(3, 0), queue(3, 2)];
    const service = fakeService({
      'GET /v1/practice/queue': () => ({
        status: 200,
        body: { data: answers.shift() ?? queue(3, 2) },
      }),
    });
    const { result } = renderWith(() => usePracticeQueue(client));
    await waitFor(() => expect(result.current.data?.items).toHaveLength(2));
    expect(service.linesOf('GET /v1/practice/queue')).toHaveLength(3);
  });
});

describe('queries', () => {
  it('sends nothing for practice words without a group', async () => {
    const service = fakeService({});
    const { result } = renderWith(() => usePracticeWords(undefined, undefined, client));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(result.current.fetchStatus).toBe('idle');
    expect(service.linesOf('GET /v1/practice/words')).toEqual([]);
  });

  it('caches motivations without a locale under "en" and asks without one', async () => {
    const service = fakeService({
      'GET /v1/motivations': () => ({ status: 200, body: {} }),
    });
    const { result, queryClient } = renderWith(() => useMotivations(undefined, client));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(result.current.data).toEqual([]);
    expect(service.linesOf('GET /v1/motivations')[0]?.url.search).toBe('');
    expect(queryClient.getQueryData(['motivations', 'en'])).toEqual([]);
  });

  it('sends each status and type once and the date range, twenty sessions a page', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 5, 15, 10, 0) });
    const since = new Date(2026, 5, 9).toISOString();
    const service = fakeService({
      'GET /v1/exercises/sessions': () => ({
        status: 200,
        body: { data: [], pagination: { page: 1, limit: 20, total: 0 } },
      }),
    });
    const { result } = renderWith(() =>
      usePracticeList(
        {
          status: ['Completed', 'Expired'],
          type: ['Cloze'],
          dateRange: 'week',
        },
        client,
      ),
    );
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(service.linesOf('GET /v1/exercises/sessions').at(-1)!.url.search).toBe(
      `?page=1&limit=20&status=Completed&status=Expired&type=Cloze&createdAt[gte]=${encodeURIComponent(since)}`,
    );
  });

  it('reads a missing challenge as null and throws other failures', async () => {
    fakeService({
      'GET /v1/challenges/by-session/s1': () => ({
        status: 404,
        body: { errorCode: 'challenge.not_found', code: 404 },
      }),
      'GET /v1/challenges/by-session/s2': () => ({
        status: 200,
        body: { data: { token: 't2' } },
      }),
      'GET /v1/challenges/by-session/s3': () => ({
        status: 500,
        body: { errorCode: 'common.internal', code: 500 },
      }),
    });
    await expect(fetchChallengeForSession('s1', client)).resolves.toBeNull();
    await expect(fetchChallengeForSession('s2', client)).resolves.toEqual({
      token: 't2',
    });
    await expect(fetchChallengeForSession('s3', client)).rejects.toEqual({
      errorCode: 'common.internal',
      code: 500,
    });
  });
});

describe('mutations', () => {
  it('sends an answer with its measured time and gives the grade', async () => {
    const service = fakeService({
      'POST /v1/exercises/sessions/s1/items/i1/attempts': () => ({
        status: 200,
        body: {
          data: { isCorrect: false, correctAnswer: { correctAnswer: 'river' } },
        },
      }),
    });
    const { result } = renderWith(() => useSubmitAttemptMutation(client));
    const grade = await result.current.mutateAsync({
      sessionId: 's1',
      itemId: 'i1',
      submittedAnswer: { answer: 'rivr' },
      responseTimeMs: 1234,
    });
    expect(grade).toEqual({
      isCorrect: false,
      correctAnswer: { correctAnswer: 'river' },
    });
    expect(service.linesOf('POST /v1/exercises')[0]?.body).toEqual({
      submittedAnswer: { answer: 'rivr' },
      responseTimeMs: 1234,
    });
  });

  it("completing session S refreshes the detail of S, the session lists and the learner's progress, not other sessions", async () => {
    fakeService({
      'POST /v1/exercises/sessions/S/complete': () => ({
        status: 200,
        body: {
          data: {
            sessionId: 'S',
            score: 80,
            completionTimeMs: 1000,
            countsTowardLeaderboard: true,
            streakCredited: true,
            currentStreak: 1,
          },
        },
      }),
    });
    const { result, queryClient } = renderWith(() => useCompleteSessionMutation(client));
    const keys = [
      practiceKeys.session(PROFILE_ID, 'S'),
      practiceKeys.session('other-profile', 'S'),
      practiceKeys.session(PROFILE_ID, 'T'),
      practiceKeys.sessionList(PROFILE_ID, {
        status: [],
        type: [],
        dateRange: null,
      }),
      practiceKeys.statsOf(PROFILE_ID),
      practiceKeys.queue(PROFILE_ID),
      practiceKeys.words(PROFILE_ID, 'now', 3),
      practiceKeys.wordLog(PROFILE_ID, 'v1'),
      ['vocabulary-stats', PROFILE_ID],
    ];
    for (const key of keys) queryClient.setQueryData(key, { cached: true });
    await result.current.mutateAsync('S');
    const stale = keys.map((key) => queryClient.getQueryState(key)?.isInvalidated);
    expect(stale).toEqual([true, true, false, true, true, true, true, true, false]);
  });
});
