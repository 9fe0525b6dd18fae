import { cleanup, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import { fakeService, signIn } from '../../foundation/resources/words/words-test-kit';
import { renderRoutes } from '../practice-test-kit';
import { DuelResult, UNANSWERED_DUEL_POLL_MS } from './duel-result';

const session = {
  id: 's1',
  status: 'Completed',
  items: [],
  itemCount: 10,
  createdAt: '2026-12-13T10:00:00Z',
  words: [],
  hasChallenge: true,
  totalScore: 80,
};
const creator = { displayName: 'Ada', score: 80, isCreator: true, completedAt: '2026-12-13T10:05:00Z' };
const friend = { displayName: 'Bo', score: 60, isCreator: false, completedAt: '2026-12-13T11:00:00Z' };

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
  signIn('learner-1');
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('the duel result', () => {
  it('shows a friend’s answer that arrives while it is open', async () => {
    const board = [creator];
    fakeService({
      'GET /v1/exercises/sessions/s1': () => ({ status: 200, body: { data: session } }),
      'GET /v1/exercises/sessions/s1/result': () => ({ status: 200, body: { data: { attempts: [] } } }),
      'GET /v1/challenges/T': () => ({ status: 200, body: { data: { leaderboard: board } } }),
    });
    renderRoutes(
      [{ path: '/duel', element: <DuelResult sessionId="s1" token="T" onPressBackToList={() => {}} /> }],
      '/duel',
    );
    expect(await screen.findByText(/Nobody has taken it yet/)).toBeTruthy();

    board.push(friend);
    expect(
      await screen.findByText(/You are still top of that board/, undefined, {
        timeout: UNANSWERED_DUEL_POLL_MS * 2,
      }),
    ).toBeTruthy();
  }, 20_000);
});
