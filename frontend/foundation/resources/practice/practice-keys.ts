// The cache keys of practice, challenges, the leaderboard and the motivations. Profile-scoped
// keys carry the active profile's id second, so one prefix reaches every profile's entries.
import type { DateRangeKey } from '../../stores/date-range';
import type { ExerciseSessionStatus, ExerciseType, PracticeGroup } from './practice-records';

type Profile = string | undefined;

export interface PracticeListFilters {
  status: readonly ExerciseSessionStatus[];
  type: readonly ExerciseType[];
  dateRange: DateRangeKey | null;
}

export const practiceKeys = {
  /** Every profile's review queue. */
  queues: ['practice-queue'] as const,
  queue: (profile: Profile) => ['practice-queue', profile] as const,
  /** Every profile's schedule groups and memory bands. */
  allWords: ['practice-words'] as const,
  words: (profile: Profile, group: PracticeGroup | undefined, limit: number) =>
    ['practice-words', profile, group, limit] as const,
  /** Every word's history, in every profile. */
  wordLogs: ['word-log'] as const,
  wordLog: (profile: Profile, vocabularyId: string | undefined) =>
    ['word-log', profile, vocabularyId] as const,
  /** Every profile's statistics. */
  stats: ['exercise-stats'] as const,
  statsOf: (profile: Profile) => ['exercise-stats', profile] as const,
  /** Every session list of every profile. */
  sessions: ['practice-sessions'] as const,
  sessionList: (profile: Profile, filters: PracticeListFilters) =>
    ['practice-sessions', profile, filters] as const,
  session: (profile: Profile, id: string | undefined) => ['practice-session', profile, id] as const,
  challengeForSession: (sessionId: string | undefined) => ['challenge-for-session', sessionId] as const,
  /** Every sent-challenges list, whatever its limit. */
  allSentChallenges: ['sent-challenges'] as const,
  sentChallenges: (limit: number) => ['sent-challenges', limit] as const,
  /** Every profile's leaderboard. */
  leaderboards: ['leaderboard'] as const,
  motivations: (locale: string | undefined) => ['motivations', locale ?? 'en'] as const,
};

/** Whether a cached key is the detail of one of these sessions, in any profile. */
export function isSessionDetailKey(key: readonly unknown[], sessionIds: ReadonlySet<string>): boolean {
  return key[0] === 'practice-session' && sessionIds.has(String(key[2]));
}
