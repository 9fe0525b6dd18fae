import { describe, expect, it } from 'vitest';
import type { SentChallenge } from '../../foundation/resources/practice/practice-records';
import { challengeLink, expiredDuelSessionIds, toDuelRecord, toDuelRow, type DuelOutcome } from './duel-rows';

function sent(overrides: Partial<SentChallenge> = {}): SentChallenge {
  return {
    token: 't1',
    sourceExerciseSessionId: 's1',
    opponents: [],
    yourScore: 80,
    itemCount: 10,
    createdAt: '2026-12-01T10:00:00Z',
    isExpired: false,
    ...overrides,
  };
}

describe('toDuelRow', () => {
  const cases: {
    name: string;
    challenge: Partial<SentChallenge>;
    outcome: DuelOutcome;
    yours: number | null;
    theirs: number | null;
  }[] = [
    {
      name: '75% of 10 rounds to 8 and draws with 80%',
      challenge: { opponents: [{ displayName: 'Bo', score: 75 }] },
      outcome: 'drew',
      yours: 8,
      theirs: 8,
    },
    {
      name: 'only the first opponent decides',
      challenge: {
        opponents: [
          { displayName: 'Bo', score: 50 },
          { displayName: 'Cy', score: 100 },
        ],
      },
      outcome: 'won',
      yours: 8,
      theirs: 5,
    },
    {
      name: 'a higher first opponent wins',
      challenge: { opponents: [{ displayName: 'Bo', score: 90 }] },
      outcome: 'lost',
      yours: 8,
      theirs: 9,
    },
    {
      name: 'an opponent who has not played keeps it waiting',
      challenge: { opponents: [{ displayName: 'Bo', score: null }] },
      outcome: 'waiting',
      yours: 8,
      theirs: null,
    },
    {
      name: 'no score of ours keeps it waiting',
      challenge: { yourScore: null, opponents: [{ displayName: 'Bo', score: 10 }] },
      outcome: 'waiting',
      yours: null,
      theirs: 1,
    },
    { name: 'open without opponents waits', challenge: {}, outcome: 'waiting', yours: 8, theirs: null },
    {
      name: 'expired without opponents is a no-show',
      challenge: { isExpired: true },
      outcome: 'noShow',
      yours: 8,
      theirs: null,
    },
  ];
  it.each(cases)('$name', ({ challenge, outcome, yours, theirs }) => {
    const row = toDuelRow(sent(challenge));
    expect(row.outcome).toBe(outcome);
    expect(row.yourCorrect).toBe(yours);
    expect(row.theirCorrect).toBe(theirs);
  });

  it('names the first opponent and counts the others', () => {
    const row = toDuelRow(
      sent({
        opponents: [
          { displayName: 'Bo', score: 50 },
          { displayName: 'Cy', score: 100 },
        ],
      }),
    );
    expect(row.opponentName).toBe('Bo');
    expect(row.otherOpponentCount).toBe(1);
    expect(toDuelRow(sent()).otherOpponentCount).toBe(0);
    expect(toDuelRow(sent()).opponentName).toBeNull();
  });
});

describe('duel lists', () => {
  const rows = [
    toDuelRow(
      sent({ token: 'a', sourceExerciseSessionId: 'won', opponents: [{ displayName: 'B', score: 0 }] }),
    ),
    toDuelRow(
      sent({ token: 'b', sourceExerciseSessionId: 'lost', opponents: [{ displayName: 'B', score: 100 }] }),
    ),
    toDuelRow(sent({ token: 'c', sourceExerciseSessionId: 'gone', isExpired: true })),
    // Sent again after its first challenge ran out: the session may be picked again.
    toDuelRow(sent({ token: 'd', sourceExerciseSessionId: 'again', isExpired: true })),
    toDuelRow(sent({ token: 'e', sourceExerciseSessionId: 'again' })),
  ];
  it('records wins and losses and knows which sessions ran out unanswered', () => {
    expect(toDuelRecord(rows)).toEqual({ wins: 1, losses: 1 });
    expect([...expiredDuelSessionIds(rows)]).toEqual(['gone']);
  });

  it('encodes the token in the link', () => {
    expect(challengeLink('http://127.0.0.1:8787', 'a/b?c')).toBe('http://127.0.0.1:8787/challenge/a%2Fb%3Fc');
  });
});
