import { act, cleanup, renderHook, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../foundation/auth/auth-store';
import { i18n, init } from '../../foundation/i18n/runtime';
import { useCompleteSessionMutation } from '../../foundation/resources/practice/practice-mutations';
import { createUserVocabulary, fakeService, pageOf } from '../../foundation/resources/words/words-test-kit';
import { HomeScreen } from './home-screen';
import { completionAnswer, renderRoutes } from '../practice-test-kit';
import { preferReducedMotion } from '../../foundation/theme/reduced-motion-test-support';

/** A learner with `today` words saved today; completing session S clears what is due. */
function serviceOf(state: { today: number; due: number; settled: number }) {
  const words = Array.from({ length: state.today }, (_, i) =>
    createUserVocabulary({ createdAt: new Date().toISOString() }, `word${i}`),
  );
  return fakeService({
    'GET /v1/preferences': () => ({ status: 200, body: { data: { helpGuideEnabled: false } } }),
    'GET /v1/user-vocabularies/stats': () => ({
      status: 200,
      body: {
        data: {
          totalWords: 12,
          vocabularyLevel: 'B1',
          cefrDistribution: [{ level: 'b1', count: 12 }],
          contextDistribution: [],
        },
      },
    }),
    'GET /v1/user-vocabularies': () => ({ status: 200, body: pageOf(words) }),
    'GET /v1/exercises/stats': () => ({
      status: 200,
      body: {
        data: {
          quickPracticeWordCount: state.due,
          memoryBands: { learning: 12 - state.settled, settling: 0, settled: state.settled },
        },
      },
    }),
    'GET /v1/motivations': () => ({ status: 200, body: { data: [{ text: 'Keep going.' }] } }),
    'POST /v1/exercises/sessions/S/complete': () => {
      state.due = 0;
      state.settled = 3;
      return completionAnswer('S');
    },
  });
}

const openHome = () =>
  renderRoutes(
    [
      { path: '/', Component: HomeScreen },
      { path: '/practice/quick', element: <p>quick practice</p> },
    ],
    '/',
  );

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: 420 });
  useAuthStore.setState({ isLoading: false, isAuthenticated: true, user: { id: 'learner-1', roles: [] } });
  // Entrances and rotations stand still, so a press never lands on a card still moving in.
  preferReducedMotion(true);
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the home screen', () => {
  it('greets a learner without a name as champion and keeps quick practice shut below five words', async () => {
    serviceOf({ today: 3, due: 4, settled: 0 });
    openHome();
    expect(await screen.findByLabelText(/champion!$/)).toBeTruthy();
    const dial = await screen.findByTestId('quick-start');
    await waitFor(() => expect(dial.textContent).toMatch(/\+2MORE$/));
    expect((dial as HTMLButtonElement).disabled).toBe(true);
  });

  it('opens quick practice once five words were saved today', async () => {
    serviceOf({ today: 5, due: 4, settled: 0 });
    const { router } = openHome();
    const dial = await screen.findByTestId('quick-start');
    await waitFor(() => expect((dial as HTMLButtonElement).disabled).toBe(false));
    act(() => dial.click());
    await waitFor(() => expect(router.state.location.pathname).toBe('/practice/quick'));
  });

  it('shows the new numbers once a session is completed, without being opened again', async () => {
    serviceOf({ today: 0, due: 4, settled: 0 });
    const { wrapper } = openHome();
    const numbers = await screen.findByTestId('numbers-card');
    await waitFor(() => expect(within(numbers).getByTestId('due-total').textContent).toBe('4'));
    expect(within(numbers).getByTestId('word-total').textContent).toBe('12');
    expect(within(numbers).getByTestId('settled-ring').dataset.percent).toBe('0');

    const complete = renderHook(() => useCompleteSessionMutation(), { wrapper });
    await act(() => complete.result.current.mutateAsync('S'));
    await waitFor(() => expect(within(numbers).getByTestId('due-total').textContent).toBe('0'));
    expect(within(numbers).getByTestId('settled-ring').dataset.percent).toBe('25');
  });
});
