import { describe, expect, it } from 'vitest';
import type {
  ExerciseSession,
  ExerciseStats,
  PracticeQueue,
} from '../../foundation/resources/practice/practice-records';
import { readExerciseStats } from '../../foundation/resources/practice/practice-records';
import {
  bandSampleLine,
  ctaFitsBeside,
  latestCompletedSession,
  reckoningFigures,
  resolveNextDue,
} from './board-figures';

// 10:15 local time on 4 March 2026.
const NOW = new Date(2026, 2, 4, 10, 15);
const at = (day: number, hour: number, minute = 0) => new Date(2026, 2, day, hour, minute).toISOString();

describe('resolveNextDue', () => {
  it.each([
    ['no time', null, 'none'],
    ['a time that does not parse', 'soon', 'invalid'],
    ['a time already passed', at(4, 9), 'none'],
    ['exactly now', NOW.toISOString(), 'none'],
    ['later today', at(4, 23, 59), 'today'],
    ['tomorrow', at(5, 9, 30), 'tomorrow'],
    ['the day after', at(6, 0, 1), 'later'],
  ])('%s is %s', (_, dueAt, kind) => {
    expect(resolveNextDue(dueAt, 'en', NOW).kind).toBe(kind);
  });

  it('fills the time and date in the locale, and leaves them empty without a time', () => {
    expect(resolveNextDue(at(5, 9, 30), 'en-GB', NOW)).toEqual({
      kind: 'tomorrow',
      time: '09:30',
      date: '5 Mar',
    });
    expect(resolveNextDue(at(5, 9, 30), 'de', NOW)).toMatchObject({ time: '09:30', date: '5. März' });
    expect(resolveNextDue(undefined, 'en', NOW)).toEqual({ kind: 'none', time: '', date: '' });
    // An unknown locale falls back to the platform's.
    expect(resolveNextDue(at(5, 9, 30), 'not a locale!', NOW).kind).toBe('tomorrow');
  });
});

const queue = (dueWordCount: number, items: number, extra: Partial<PracticeQueue> = {}): PracticeQueue => ({
  dueWordCount,
  items: Array.from({ length: items }, (_, i) => ({
    id: `i${i}`,
    type: 'Flashcard',
    position: i,
    prompt: {},
  })),
  nextDueAt: null,
  reviewedToday: 0,
  ...extra,
});
const stats = (overrides: Partial<ExerciseStats> = {}) => readExerciseStats(overrides);

describe('reckoningFigures', () => {
  it('takes the due count from the queue, else the statistics, else 0', () => {
    expect(reckoningFigures(queue(3, 0), stats({ quickPracticeWordCount: 9 })).dueCount).toBe(3);
    expect(reckoningFigures(undefined, stats({ quickPracticeWordCount: 9 })).dueCount).toBe(9);
    expect(reckoningFigures(undefined, undefined).dueCount).toBe(0);
  });

  it('is preparing only while due words have no questions yet', () => {
    expect(reckoningFigures(queue(5, 0), undefined)).toMatchObject({ preparing: true, builtCount: 0 });
    expect(reckoningFigures(queue(5, 12), undefined)).toMatchObject({ preparing: false, builtCount: 12 });
    expect(reckoningFigures(queue(0, 0), undefined).preparing).toBe(false);
    expect(reckoningFigures(undefined, stats({ quickPracticeWordCount: 5 })).preparing).toBe(false);
  });

  it('takes the next due time from the queue first and knows whether anything is scheduled', () => {
    const fromStats = stats({ nextDueAt: 'B', memoryBands: { learning: 0, settling: 0, settled: 1 } });
    expect(reckoningFigures(queue(0, 0, { nextDueAt: 'A', reviewedToday: 4 }), fromStats)).toMatchObject({
      nextDueAt: 'A',
      reviewedToday: 4,
      hasSchedule: true,
    });
    expect(reckoningFigures(queue(0, 0), fromStats).nextDueAt).toBe('B');
    expect(reckoningFigures(queue(0, 0), stats()).hasSchedule).toBe(false);
  });
});

describe('the board texts', () => {
  it.each([
    [['a', 'b', 'c'], 12, 'a · b · c  +9'],
    [['a', 'b'], 2, 'a · b'],
    [['a', 'b', 'c', 'd'], 4, 'a · b · c  +1'],
    [[], 0, ''],
    [[], 5, '  +5'],
  ])('samples %j of %i words read "%s"', (lemmas, count, line) => {
    expect(bandSampleLine(lemmas, count)).toBe(line);
  });

  it.each([
    ['PRACTISE', true],
    ['PRACTISE · 12', true],
    ['WRITING YOUR QUESTIONS…', false],
  ])('the button text %s fits beside the figures: %s', (text, fits) => {
    expect(ctaFitsBeside(text, 12)).toBe(fits);
  });

  it('takes the first completed session of the list as the latest', () => {
    const session = (id: string, status: ExerciseSession['status']) => ({ id, status }) as ExerciseSession;
    expect(
      latestCompletedSession([session('a', 'Expired'), session('b', 'Completed'), session('c', 'Completed')])
        ?.id,
    ).toBe('b');
    expect(latestCompletedSession([session('a', 'Ready')])).toBeUndefined();
    expect(latestCompletedSession(undefined)).toBeUndefined();
  });
});
