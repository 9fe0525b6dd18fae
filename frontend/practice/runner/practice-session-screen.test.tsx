import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { I18nextProvider } from 'react-i18next';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import { listPendingAttempts } from '../../foundation/queues/pending-attempts';
import { listPendingCompletions } from '../../foundation/queues/pending-completions';
import type { ExerciseItem, ExerciseSession } from '../../foundation/resources/practice/practice-records';
import {
  fakeService,
  newQueryClient,
  signIn,
  type RouteAnswer,
} from '../../foundation/resources/words/words-test-kit';
import { usePracticeStore } from '../../foundation/stores/practice-store';
import { PracticeSessionScreen } from './practice-session-screen';

const flashcard = (id: string, answer = 'river'): ExerciseItem => ({
  id,
  type: 'Flashcard',
  position: 0,
  prompt: { definition: `meaning of ${answer}` },
});
const puzzle = (id: string): ExerciseItem => ({
  id,
  type: 'Puzzle',
  position: 0,
  prompt: { instruction: 'Solve it' },
});
const matching = (id: string): ExerciseItem => ({
  id,
  type: 'Matching',
  position: 0,
  prompt: {
    instruction: 'Match them.',
    pairs: [
      { vocabularyId: '1', lemma: 'river', definition: 'a stream' },
      { vocabularyId: '2', lemma: 'hill', definition: 'a mound' },
    ],
  },
});

function sessionOf(items: ExerciseItem[], overrides: Partial<ExerciseSession> = {}): ExerciseSession {
  return {
    id: 's1',
    status: 'Ready',
    items,
    itemCount: items.length,
    createdAt: '2026-12-13T10:00:00Z',
    words: [],
    hasChallenge: false,
    totalScore: null,
    ...overrides,
  };
}

const graded = (isCorrect: boolean) => ({
  status: 200,
  body: { data: { isCorrect, correctAnswer: { correctAnswer: 'river' } } },
});
const completion = {
  status: 200,
  body: {
    data: {
      sessionId: 's1',
      score: 50,
      completionTimeMs: 65_000,
      countsTowardLeaderboard: true,
      streakCredited: true,
      currentStreak: 3,
    },
  },
};

type Routes = Record<string, (request: Request) => RouteAnswer | Promise<RouteAnswer>>;

function serviceOf(session: ExerciseSession, routes: Routes = {}) {
  return fakeService({
    'GET /v1/exercises/sessions/s1': () => ({ status: 200, body: { data: session } }),
    'GET /v1/challenges/by-session/s1': () => ({
      status: 404,
      body: { errorCode: 'challenge.not_found', code: 404 },
    }),
    ...routes,
  });
}

function open(path = '/practice/s1') {
  const router = createMemoryRouter(
    [
      { path: '/practice/:id', Component: PracticeSessionScreen },
      { path: '/practices', element: <p>practices tab</p> },
      { path: '/practice/mistakes', element: <p>mistakes screen</p> },
    ],
    { initialEntries: [path] },
  );
  const view = render(
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={newQueryClient()}>
        <RouterProvider router={router} />
      </QueryClientProvider>
    </I18nextProvider>,
  );
  return { router, unmount: view.unmount };
}

const position = () => screen.getByTestId('runner-position').textContent;
async function typeAnswer(text: string) {
  const input = await screen.findByRole('textbox');
  fireEvent.change(input, { target: { value: text } });
  fireEvent.keyDown(input, { key: 'Enter' });
}

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: 420 });
  localStorage.clear();
  usePracticeStore.setState(usePracticeStore.getInitialState(), true);
  signIn('learner-1');
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the practice session screen', () => {
  it('waits while the session is prepared, and shows a session without items as such', async () => {
    serviceOf(sessionOf([], { status: 'Generating' }));
    open();
    expect(await screen.findByTestId('practice-preparing')).toBeTruthy();
    cleanup();
    serviceOf(sessionOf([]));
    open();
    expect(await screen.findByText('This practice has no items yet.')).toBeTruthy();
  });

  it('an item answered before leaving is not shown as new on coming back', async () => {
    serviceOf(sessionOf([flashcard('a'), flashcard('b', 'hill')]), {
      'POST /v1/exercises/sessions/s1/items/a/attempts': () => graded(true),
    });
    const first = open();
    await typeAnswer('river');
    await screen.findByText('CORRECT');
    // Left before the runner moved on.
    first.unmount();
    open();
    await screen.findByText('meaning of hill');
    expect(position()).toBe('2 / 2');
    expect(usePracticeStore.getState().itemResults).toEqual({ 0: true });
  });

  it('queues an answer without a connection with the time it took, and the completion after it', async () => {
    let now = 1_000_000;
    vi.spyOn(Date, 'now').mockImplementation(() => now);
    const service = serviceOf(sessionOf([flashcard('a')]), {
      'POST /v1/exercises/sessions/s1/items/a/attempts': () => 'offline',
      'POST /v1/exercises/sessions/s1/complete': () => 'offline',
    });
    const { router } = open();
    await screen.findByRole('textbox');
    now += 3_500;
    await typeAnswer('river');
    await screen.findByText('practices tab');
    expect(router.state.location.pathname).toBe('/practices');
    expect(await listPendingAttempts()).toMatchObject([
      {
        userId: 'learner-1',
        sessionId: 's1',
        itemId: 'a',
        submittedAnswer: { answer: 'river' },
        responseTimeMs: 3_500,
      },
    ]);
    expect(await listPendingCompletions()).toMatchObject([{ sessionId: 's1', userId: 'learner-1' }]);
    expect(service.linesOf('POST /v1/exercises/sessions/s1/complete')).toHaveLength(1);
    expect(usePracticeStore.getState().activeSessionId).toBeNull();
  });

  it('a skip without a connection is queued, and the completion waits until it settled', async () => {
    let releaseSkip: (answer: RouteAnswer) => void = () => {};
    const service = serviceOf(sessionOf([flashcard('a'), puzzle('p')]), {
      'POST /v1/exercises/sessions/s1/items/a/attempts': () => graded(false),
      'POST /v1/exercises/sessions/s1/items/p/attempts': () =>
        new Promise((resolve) => (releaseSkip = resolve)),
      'POST /v1/exercises/sessions/s1/complete': () => completion,
    });
    open();
    await typeAnswer('lake');
    fireEvent.click(await screen.findByRole('button', { name: 'SKIP' }));
    await waitFor(() => expect(service.linesOf('POST /v1/exercises/sessions/s1/items/p')).toHaveLength(1));
    expect(service.linesOf('POST /v1/exercises/sessions/s1/complete')).toHaveLength(0);
    await act(async () => releaseSkip('offline'));
    await screen.findByTestId('practice-result');
    expect(await listPendingAttempts()).toMatchObject([{ itemId: 'p', submittedAnswer: {} }]);
    expect(service.linesOf('POST /v1/exercises/sessions/s1/complete')).toHaveLength(1);
    expect(screen.getByTestId('result-score').textContent).toBe('50');
    expect(screen.getByText('Time spent: 1m 5s')).toBeTruthy();
    expect(usePracticeStore.getState().lastRunMistakes.map((mistake) => mistake.correctText)).toEqual([
      'river',
      'Skipped - this question could not be shown',
    ]);
  });

  it('a memory game refused by the service can be sent again', async () => {
    let refuse = true;
    const service = serviceOf(sessionOf([matching('m')]), {
      'POST /v1/exercises/sessions/s1/items/m/attempts': () =>
        refuse ? { status: 500, body: { errorCode: 'common.internal', code: 500 } } : graded(true),
      'POST /v1/exercises/sessions/s1/complete': () => completion,
    });
    open();
    const tile = (id: string) => document.querySelector<HTMLButtonElement>(`[data-tile="${id}"]`);
    await waitFor(() => expect(tile('1-w')).toBeTruthy());
    // A found pair stays up for a moment, during which presses are ignored: press until it turns.
    for (const [word, meaning] of [
      ['1-w', '1-d'],
      ['2-w', '2-d'],
    ] as const) {
      await waitFor(() => {
        fireEvent.click(tile(word)!);
        expect(tile(word)!.dataset.state).not.toBe('idle');
      });
      fireEvent.click(tile(meaning)!);
    }
    const retry = await screen.findByRole('button', { name: 'RETRY' });
    expect(screen.getByRole('alert').textContent).toMatch(/./);
    refuse = false;
    fireEvent.click(retry);
    await screen.findByTestId('practice-result');
    expect(service.linesOf('POST /v1/exercises/sessions/s1/items/m')).toHaveLength(2);
  });

  it('names every item type in its header, and a missed word keeps the meaning it was asked by', async () => {
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: 1400 });
    const builder: ExerciseItem = {
      id: 'b',
      type: 'SentenceBuilder',
      position: 1,
      prompt: { chunks: ['the', 'river', 'runs'] },
    };
    serviceOf(sessionOf([flashcard('a'), builder]), {
      'POST /v1/exercises/sessions/s1/items/a/attempts': () => graded(false),
    });
    open();
    expect(await screen.findByText('PRACTICE · FLASHCARD')).toBeTruthy();
    await typeAnswer('hill');
    expect(
      await screen.findByText('PRACTICE · SENTENCE BUILDING PRACTICE', {}, { timeout: 3000 }),
    ).toBeTruthy();
    expect(usePracticeStore.getState().mistakes).toEqual([
      {
        questionIndex: 0,
        question: 'Which word is this?',
        sentence: 'meaning of river',
        selectedText: 'hill',
        correctText: 'river',
      },
    ]);
  });

  it('a finished session opened again shows its own mistakes, not the last run’s', async () => {
    usePracticeStore
      .getState()
      .setLastRunMistakes([
        { questionIndex: 0, question: 'another run', selectedText: 'x', correctText: 'y' },
      ]);
    serviceOf(
      sessionOf([flashcard('a'), flashcard('b', 'hill')], { status: 'Completed', totalScore: 69.6 }),
      {
        'GET /v1/exercises/sessions/s1/result': () => ({
          status: 200,
          body: {
            data: {
              attempts: [
                {
                  exerciseItemId: 'a',
                  isCorrect: true,
                  submittedAnswer: { answer: 'river' },
                  correctAnswer: { correctAnswer: 'river' },
                },
                {
                  exerciseItemId: 'b',
                  isCorrect: false,
                  submittedAnswer: { answer: '' },
                  correctAnswer: { correctAnswer: 'hill' },
                },
              ],
            },
          },
        }),
      },
    );
    const { router } = open();
    await screen.findByTestId('practice-result');
    expect(screen.getByTestId('result-score').textContent).toBe('70');
    expect(screen.getByTestId('result-tier').textContent).toBe('Great');
    expect(screen.getByText('Time spent: 0s')).toBeTruthy();
    expect(screen.getByTestId('streak-note').textContent).toBe("Re-takes don't affect your streak");
    fireEvent.click(screen.getByRole('button', { name: 'Mistakes' }));
    await screen.findByText('mistakes screen');
    expect(new URLSearchParams(router.state.location.search).get('title')).toBe(
      'Flashcard Practice Mistakes',
    );
    expect(usePracticeStore.getState().lastRunMistakes).toEqual([
      { questionIndex: 1, question: 'meaning of hill', selectedText: '(no answer)', correctText: 'hill' },
    ]);
  });
});
