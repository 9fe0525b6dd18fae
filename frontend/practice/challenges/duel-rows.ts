// The sent challenges as rows with an outcome, the won–lost record, and the challenge link.
import type { SentChallenge } from '../../foundation/resources/practice/practice-records';

export type DuelOutcome = 'won' | 'lost' | 'drew' | 'waiting' | 'noShow';

export interface DuelRow {
  token: string;
  sourceExerciseSessionId: string;
  opponentName: string | null;
  otherOpponentCount: number;
  itemCount: number;
  createdAt: string;
  yourCorrect: number | null;
  theirCorrect: number | null;
  outcome: DuelOutcome;
}

/** A score in percent as a count of right answers out of `itemCount`. */
export function toCorrectCount(score: number | null | undefined, itemCount: number): number | null {
  if (score === null || score === undefined) return null;
  return Math.round((score / 100) * itemCount);
}

/** Only the first opponent decides the outcome; the others are counted beside the name. */
export function toDuelRow(challenge: SentChallenge): DuelRow {
  const first = challenge.opponents[0];
  const yourCorrect = toCorrectCount(challenge.yourScore, challenge.itemCount);
  const theirCorrect = first ? toCorrectCount(first.score, challenge.itemCount) : null;
  let outcome: DuelOutcome;
  if (!first) outcome = challenge.isExpired ? 'noShow' : 'waiting';
  else if (yourCorrect === null || theirCorrect === null) outcome = 'waiting';
  else if (yourCorrect > theirCorrect) outcome = 'won';
  else if (yourCorrect < theirCorrect) outcome = 'lost';
  else outcome = 'drew';
  return {
    token: challenge.token,
    sourceExerciseSessionId: challenge.sourceExerciseSessionId,
    opponentName: first?.displayName ?? null,
    otherOpponentCount: Math.max(0, challenge.opponents.length - 1),
    itemCount: challenge.itemCount,
    createdAt: challenge.createdAt,
    yourCorrect,
    theirCorrect,
    outcome,
  };
}

/**
 * The sessions whose challenge ran out unanswered. A session sent again since then has a newer
 * row that is still open or answered, and stays free to pick.
 */
export function expiredDuelSessionIds(rows: readonly DuelRow[]): Set<string> {
  const expired = new Set<string>();
  const live = new Set<string>();
  for (const row of rows) (row.outcome === 'noShow' ? expired : live).add(row.sourceExerciseSessionId);
  for (const id of live) expired.delete(id);
  return expired;
}

export function toDuelRecord(rows: readonly DuelRow[]): { wins: number; losses: number } {
  return {
    wins: rows.filter((row) => row.outcome === 'won').length,
    losses: rows.filter((row) => row.outcome === 'lost').length,
  };
}

/** The page the challenge link opens, served by the learning service. */
export function challengeLink(apiBaseUrl: string, token: string): string {
  return `${apiBaseUrl}/challenge/${encodeURIComponent(token)}`;
}
