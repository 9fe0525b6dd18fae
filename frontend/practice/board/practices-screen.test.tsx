import { act, cleanup, fireEvent, renderHook, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import { useCompleteSessionMutation } from '../../foundation/resources/practice/practice-mutations';
import { practiceKeys } from '../../foundation/resources/practice/practice-keys';
import type { PracticeQueue } from '../../foundation/resources/practice/practice-records';
import { fakeService, signIn } from '../../foundation/resources/words/words-test-kit';
import { useVocabularyFilterStore } from '../../foundation/stores/vocabulary-filter-store';
import { PracticesScreen } from './practices-screen';
import { completionAnswer, renderRoutes } from '../practice-test-kit';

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

/** The learner's service: the queue and bands are whatever `state` holds when asked. */
function serviceOf(state: {
  queue: PracticeQueue;
  learning: number;
  bandIds?: Record<string, string[]>;
  /** The statistics' count of due words; the queue's when not given. */
  due?: number;
}) {
  return fakeService({
    'GET /v1/preferences': () => ({ status: 200, body: { data: { helpGuideEnabled: false } } }),
    'GET /v1/practice/queue': () => ({ status: 200, body: { data: state.queue } }),
    'GET /v1/exercises/stats': () => ({
      status: 200,
      body: {
        data: {
          memoryBands: { learning: state.learning, settling: 1, settled: 0 },
          quickPracticeWordCount: state.due ?? state.queue.dueWordCount,
          weeklyProgress: [0, 0, 0, 0, 0, 0, 0],
        },
      },
    }),
    'GET /v1/practice/words': () => ({ status: 200, body: { data: { words: [], total: 0 } } }),
    'GET /v1/practice/words/ids': (request) => ({
      status: 200,
      body: { data: state.bandIds?.[new URL(request.url).searchParams.get('group') ?? ''] ?? [] },
    }),
    'GET /v1/user-phrases': () => ({
      status: 200,
      body: { data: [], pagination: { page: 1, limit: 20, total: 1234 } },
    }),
    'GET /v1/exercises/sessions': () => ({
      status: 200,
      body: { data: [], pagination: { page: 1, limit: 20, total: 0 } },
    }),
    'POST /v1/exercises/sessions/S/complete': () => {
      state.queue = queue(0, 0);
      state.learning = 0;
      return completionAnswer('S');
    },
  });
}

const openBoard = () =>
  renderRoutes(
    [
      { path: '/practices', Component: PracticesScreen },
      { path: '/vocabularys', element: <p>word bank</p> },
    ],
    '/practices',
  );

const title = () => screen.getByTestId('reckoning').querySelector('[data-card-title]')?.textContent;
const startButton = () => screen.getByTestId('start-practice') as HTMLButtonElement;

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: 420 });
  signIn('learner-1');
  useVocabularyFilterStore.getState().reset();
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('the practice board', () => {
  it('waits for the questions of due words with its button disabled', async () => {
    serviceOf({ queue: queue(5, 0), learning: 5 });
    openBoard();
    await waitFor(() => expect(startButton().textContent).toBe('WRITING YOUR QUESTIONS…'));
    expect(startButton().disabled).toBe(true);
    expect(title()).toBe("TODAY'S RECKONING");
    expect(screen.getByTestId('due-count').textContent).toBe('5');
  });

  it('shows how many phrases the phrasebook holds once it is known', async () => {
    serviceOf({ queue: queue(0, 0), learning: 0 });
    openBoard();
    const row = screen.getByTestId('phrases-row');
    expect(row.textContent).not.toContain('PHRASES');
    await waitFor(() => expect(row.textContent).toContain('PHRASES  1,234'));
    expect(row.textContent).not.toContain('list.segmentPhrases');
  });

  it('asks the session list for completed sessions only', async () => {
    const service = serviceOf({ queue: queue(0, 0), learning: 0 });
    openBoard();
    await waitFor(() => expect(service.linesOf('GET /v1/exercises/sessions')).toHaveLength(1));
    expect(service.linesOf('GET /v1/exercises/sessions')[0]!.url.searchParams.getAll('status')).toEqual([
      'Completed',
    ]);
  });

  it.each([
    ['while it is shown', false],
    ['while the learner is elsewhere', true],
  ])('follows a session completed %s: the due count and the bands', async (_, awayDuringSession) => {
    serviceOf({ queue: queue(4, 6), learning: 4 });
    const { router, wrapper } = openBoard();
    await waitFor(() => expect(startButton().textContent).toBe('PRACTISE · 6'));
    expect(screen.getByTestId('band-count-learning').textContent).toBe('4');

    if (awayDuringSession) await act(() => router.navigate('/vocabularys'));
    const complete = renderHook(() => useCompleteSessionMutation(), { wrapper });
    await act(() => complete.result.current.mutateAsync('S'));
    if (awayDuringSession) await act(() => router.navigate('/practices'));

    await waitFor(() => expect(title()).toBe('NOTHING SLIPPING'));
    expect(screen.getByTestId('band-count-learning').textContent).toBe('0');
    expect(startButton().disabled).toBe(true);
  });

  it('can start a practice of words saved since the queue was read', async () => {
    const state = { queue: queue(0, 0), learning: 1 } as Parameters<typeof serviceOf>[0];
    serviceOf(state);
    const { queryClient } = openBoard();
    await waitFor(() => expect(title()).toBe('NOTHING SLIPPING'));

    // Three words are captured elsewhere; the statistics are read again (as home reads them),
    // the queue is not read again on its own.
    state.queue = queue(3, 3);
    state.due = 3;
    await act(() => queryClient.invalidateQueries({ queryKey: practiceKeys.stats }));

    await waitFor(() => expect(title()).toBe("TODAY'S RECKONING"));
    expect(screen.getByTestId('due-count').textContent).toBe('3');
    await waitFor(() => expect(startButton().disabled).toBe(false));
    expect(startButton().textContent).toBe('PRACTISE · 3');
  });

  it('opens a band in the word bank, and stays when the band is empty', async () => {
    const alert = vi.fn();
    vi.stubGlobal('alert', alert);
    serviceOf({ queue: queue(0, 0), learning: 2, bandIds: { learning: ['7', '9'] } });
    const { router } = openBoard();

    fireEvent.click(await screen.findByRole('button', { name: 'Show the words in Almost held' }));
    await waitFor(() => expect(alert).toHaveBeenCalledWith('Almost held\n\nNothing in this band yet.'));
    expect(router.state.location.pathname).toBe('/practices');

    useVocabularyFilterStore.getState().toggleCefrLevel('b1');
    fireEvent.click(screen.getByRole('button', { name: 'Show the words in Weak' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/vocabularys'));
    const filters = useVocabularyFilterStore.getState();
    expect(filters.memory).toEqual({ label: 'Weak', vocabularyIds: ['7', '9'] });
    expect(filters.cefrLevels).toEqual([]);
  });
  it.each([
    [
      'the wheel or touchpad',
      (board: HTMLElement) => {
        for (let i = 0; i < 4; i++) fireEvent.wheel(board, { deltaY: -60, deltaMode: 0 });
      },
    ],
    [
      'a drag',
      (board: HTMLElement) => {
        const at = (clientY: number) => ({
          pointerId: 1,
          pointerType: 'mouse',
          isPrimary: true,
          button: 0,
          buttons: 1,
          clientX: 50,
          clientY,
        });
        fireEvent.pointerDown(board, at(100));
        for (const y of [140, 200, 260, 320]) fireEvent.pointerMove(board, at(y));
        fireEvent.pointerUp(board, { ...at(320), buttons: 0 });
      },
    ],
  ])('reads every query on screen again when pulled down past the top with %s', async (_, pullDown) => {
    const service = serviceOf({ queue: queue(0, 0), learning: 1 });
    openBoard();
    await waitFor(() => expect(title()).toBe('NOTHING SLIPPING'));
    const reads = ['/v1/practice/queue', '/v1/exercises/stats', '/v1/practice/words', '/v1/user-phrases'];
    const counts = () => reads.map((path) => service.linesOf(`GET ${path}`).length);
    const before = counts();

    pullDown(screen.getByTestId('practice-board'));

    await waitFor(() => counts().forEach((count, i) => expect(count).toBeGreaterThan(before[i]!)));
  });
});
