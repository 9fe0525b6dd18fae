// What the duel result screen shows: the session's own graded answers and the challenge's board.
import { useQuery } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../foundation/api/api-client';
import { fetchSessionResult } from '../../foundation/resources/practice/practice-queries';
import type { ChallengeDetail, ExerciseSession } from '../../foundation/resources/practice/practice-records';
import { dataOf } from '../../foundation/resources/service-result';
import type { PracticeMistake } from '../../foundation/stores/practice-store';
import { mistakesOfResult } from '../runner/session-mistakes';

export type LeaderboardEntry = ChallengeDetail['leaderboard'][number];

export interface DuelResultData {
  scorePercent: number;
  correctCount: number;
  incorrectCount: number;
  mistakes: PracticeMistake[];
  /** Highest score first. */
  leaderboard: LeaderboardEntry[];
}

async function fetchChallengeBoard(token: string, client: ApiClient): Promise<LeaderboardEntry[]> {
  const detail = dataOf(await client.GET('/v1/challenges/{token}', { params: { path: { token } } }));
  return detail.leaderboard;
}

/** Both requests together; either failure fails the whole. */
export async function fetchDuelResultData(
  session: ExerciseSession,
  token: string,
  noAnswer: string,
  client: ApiClient = apiClient,
): Promise<DuelResultData> {
  const [result, leaderboard] = await Promise.all([
    fetchSessionResult(session.id, client),
    fetchChallengeBoard(token, client),
  ]);
  const correctCount = result.attempts.filter((attempt) => attempt.isCorrect).length;
  return {
    scorePercent: session.totalScore ?? 0,
    correctCount,
    incorrectCount: result.attempts.length - correctCount,
    mistakes: mistakesOfResult(session, result, noAnswer),
    leaderboard: [...leaderboard].sort((a, b) => b.score - a.score),
  };
}

export const duelKeys = {
  board: (token: string | undefined) => ['challenge-board', token] as const,
  result: (sessionId: string, token: string) => ['duel-result', sessionId, token] as const,
};

/** The board of a challenge in the service's order; off without a token. */
export function useChallengeBoard(token: string | undefined, client: ApiClient = apiClient) {
  return useQuery({
    queryKey: duelKeys.board(token),
    queryFn: () => fetchChallengeBoard(token!, client),
    enabled: Boolean(token),
    retry: false,
  });
}

/** Whether a board entry is the signed-in learner's own: the creator, under the learner's name. */
export function isOwnEntry(entry: LeaderboardEntry, userName: string | undefined): boolean {
  return entry.isCreator && userName !== undefined && entry.displayName === userName;
}
