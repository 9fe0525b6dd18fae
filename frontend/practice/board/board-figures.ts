// What the practice board computes from the service's answers: the reckoning's figures and
// texts, when the next word falls due, the bands' sample lines and the latest completed session.
import type {
  ExerciseSession,
  ExerciseStats,
  PracticeQueue,
} from '../../foundation/resources/practice/practice-records';

const DAY_MS = 86_400_000;

/** The memory bands in the order the board shows them; `rescued` is the extra group. */
export const PRACTICE_BANDS = ['learning', 'settling', 'settled', 'rescued'] as const;
export type PracticeBand = (typeof PRACTICE_BANDS)[number];

/** Accent of each band's row. */
export const BAND_ACCENTS: Readonly<Record<PracticeBand, number>> = {
  learning: 7,
  settling: 1,
  settled: 4,
  rescued: 0,
};

export interface ReckoningFigures {
  dueCount: number;
  builtCount: number;
  /** The service is still writing the questions of due words. */
  preparing: boolean;
  nextDueAt: string | null;
  reviewedToday: number;
  hasSchedule: boolean;
}

export function reckoningFigures(
  queue: PracticeQueue | undefined,
  stats: ExerciseStats | undefined,
): ReckoningFigures {
  const dueCount = queue?.dueWordCount ?? stats?.quickPracticeWordCount ?? 0;
  const builtCount = queue?.items.length ?? 0;
  const bands = stats?.memoryBands;
  return {
    dueCount,
    builtCount,
    preparing: queue !== undefined && queue.dueWordCount > 0 && queue.items.length === 0,
    nextDueAt: queue?.nextDueAt ?? stats?.nextDueAt ?? null,
    reviewedToday: queue?.reviewedToday ?? 0,
    hasSchedule: bands !== undefined && bands.learning + bands.settling + bands.settled > 0,
  };
}

/**
 * Whether the statistics, read after the queue, count due words the queue does not: words saved
 * since the queue was read (in the capture panel or another window) are due at once, and the
 * queue is not read again on its own until then.
 */
export function queueMissesDueWords(
  queue: { data: PracticeQueue | undefined; dataUpdatedAt: number },
  stats: { data: ExerciseStats | undefined; dataUpdatedAt: number },
): boolean {
  if (!queue.data || !stats.data) return false;
  return (
    stats.dataUpdatedAt > queue.dataUpdatedAt && stats.data.quickPracticeWordCount > queue.data.dueWordCount
  );
}

type NextDueKind = 'none' | 'invalid' | 'today' | 'tomorrow' | 'later';

export interface NextDue {
  kind: NextDueKind;
  /** Two-digit hour and minute in the locale. */
  time: string;
  /** Numeric day and short month in the locale. */
  date: string;
}

const sameCalendarDay = (a: Date, b: Date) =>
  a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

function format(date: Date, locale: string | undefined, options: Intl.DateTimeFormatOptions): string {
  try {
    return new Intl.DateTimeFormat(locale, options).format(date);
  } catch {
    return new Intl.DateTimeFormat(undefined, options).format(date);
  }
}

/** When the next word falls due, as the reckoning names it. */
export function resolveNextDue(
  dueAt: string | null | undefined,
  locale: string | undefined,
  now: Date = new Date(),
): NextDue {
  if (!dueAt) return { kind: 'none', time: '', date: '' };
  const due = new Date(dueAt);
  if (Number.isNaN(due.getTime())) return { kind: 'invalid', time: '', date: '' };
  const time = format(due, locale, { hour: '2-digit', minute: '2-digit' });
  const date = format(due, locale, { day: 'numeric', month: 'short' });
  let kind: NextDueKind;
  if (due.getTime() <= now.getTime()) kind = 'none';
  else if (sameCalendarDay(due, now)) kind = 'today';
  else if (sameCalendarDay(due, new Date(now.getTime() + DAY_MS))) kind = 'tomorrow';
  else kind = 'later';
  return { kind, time, date };
}

/** Whether the start button's text fits beside the figures. */
export function ctaFitsBeside(text: string, captionSize: number): boolean {
  const length = Array.from(text).length;
  return length * captionSize * 0.6 + 1.2 * (length - 1) <= 114;
}

/** A band's sample lemmas joined by middle dots, then the words not shown ("  +9"). */
export function bandSampleLine(lemmas: readonly string[], count: number): string {
  const samples = lemmas.slice(0, 3);
  const rest = count - samples.length;
  return samples.join(' · ') + (rest > 0 ? `  +${rest}` : '');
}

/** The latest completed session of a list page (the service lists newest first). */
export function latestCompletedSession(
  sessions: readonly ExerciseSession[] | undefined,
): ExerciseSession | undefined {
  return sessions?.find((session) => session.status === 'Completed');
}
