// The practice records as the service sends them, and the reading of the statistics record.
import type { components } from '../../api/schema';

type Schemas = components['schemas'];

export type ExerciseType = Schemas['ExerciseType'];
export type ExerciseSessionStatus = Schemas['ExerciseSessionStatus'];
export type PracticeGroup = Schemas['PracticeGroup'];

export type ExerciseSession = Schemas['ExerciseSession'];
export type ExerciseItem = Schemas['ExerciseItem'];
export type ExercisePrompt = Schemas['ExercisePrompt'];
export type SubmittedAnswer = Schemas['SubmittedAnswer'];
export type CorrectAnswer = Schemas['CorrectAnswer'];
export type AttemptResult = Schemas['AttemptResult'];
export type SessionCompletion = Schemas['SessionCompletion'];
export type SessionResult = Schemas['SessionResult'];

export type PracticeQueue = Schemas['PracticeQueue'];
export type PracticeWord = Schemas['PracticeWord'];
export type PracticeWords = Schemas['PracticeWords'];
export type WordLog = Schemas['WordLog'];
export type ExerciseStats = Schemas['ExerciseStats'];

export type Challenge = Schemas['Challenge'];
export type ChallengeDetail = Schemas['ChallengeDetail'];
export type SentChallenge = Schemas['SentChallenge'];

/** An answer submission: the answer shape of the item's type and the time it took. */
export interface AttemptSubmission {
  sessionId: string;
  itemId: string;
  submittedAnswer: SubmittedAnswer;
  responseTimeMs: number;
}

const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** The statistics with missing numbers read as 0 and missing lists as empty. */
export function readExerciseStats(raw: Partial<ExerciseStats> | null | undefined): ExerciseStats {
  const stats = raw ?? {};
  const bands = stats.memoryBands ?? { learning: 0, settling: 0, settled: 0 };
  return {
    memoryBands: {
      learning: count(bands.learning),
      settling: count(bands.settling),
      settled: count(bands.settled),
    },
    quickPracticeWordCount: count(stats.quickPracticeWordCount),
    nextDueAt: stats.nextDueAt ?? null,
    rescuedCount: count(stats.rescuedCount),
    activeDaysThisWeek: list(stats.activeDaysThisWeek),
    weeklyProgress: list(stats.weeklyProgress),
    currentStreak: count(stats.currentStreak),
    overallAccuracy: count(stats.overallAccuracy),
    accuracyByType: list(stats.accuracyByType),
    accuracyTrend: list(stats.accuracyTrend),
  };
}

/** A word log whose missing box is read as 1. */
export function readWordLog(raw: Partial<WordLog> | null | undefined): WordLog {
  const log = raw ?? {};
  return {
    reviews: list(log.reviews),
    nextDueAt: log.nextDueAt ?? null,
    missCount: count(log.missCount),
    currentBox: typeof log.currentBox === 'number' ? log.currentBox : 1,
  };
}
