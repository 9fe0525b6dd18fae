import { describe, expect, it } from 'vitest';
import { readExerciseStats } from '../../foundation/resources/practice/practice-records';
import { readVocabularyStats } from '../../foundation/resources/words/words-records';
import { levelColumns } from './bank-breakdown';
import {
  buildWeekdayLabeller,
  practiceNumbers,
  quickRemaining,
  resolveContextIcon,
  stripTextSize,
  resolveGreetingKey,
  topContexts,
  topLevels,
  weekFigures,
} from './home-figures';

describe('the greeting', () => {
  it.each([
    [4, 59, 'overview.welcome'],
    [5, 0, 'overview.greetingMorning'],
    [11, 59, 'overview.greetingMorning'],
    [12, 0, 'overview.greetingAfternoon'],
    [17, 59, 'overview.greetingAfternoon'],
    [18, 0, 'overview.greetingEvening'],
    [22, 59, 'overview.greetingEvening'],
    [23, 0, 'overview.welcome'],
  ])('at %i:%i is %s', (hour, minute, key) => {
    expect(resolveGreetingKey(new Date(2026, 2, 4, hour, minute))).toBe(key);
  });
});

describe('the week', () => {
  it('names the days in the interface language, two characters each', () => {
    const english = buildWeekdayLabeller('en');
    expect(['Su', 'Mo', 'Sa'].map(english)).toEqual(['Su', 'Mo', 'Sa']);
    expect(['Mo', 'Th'].map(buildWeekdayLabeller('de'))).toEqual(['Mo', 'Do']);
    expect(buildWeekdayLabeller('en')('xx')).toBe('xx');
  });

  it('maps weekday indices (Sunday first) to day codes and takes today from the local date', () => {
    const stats = readExerciseStats({
      activeDaysThisWeek: [1, 3],
      weeklyProgress: [0, 1, 0.5, 1, 0, 0, 0.25],
    });
    // Wednesday 4 March 2026.
    expect(weekFigures(stats, new Date(2026, 2, 4, 12))).toEqual({
      activeDays: ['Mo', 'We'],
      dayProgress: { Su: 0, Mo: 1, Tu: 0.5, We: 1, Th: 0, Fr: 0, Sa: 0.25 },
      todayLabel: 'We',
    });
  });
});

describe('the numbers', () => {
  it.each([
    [{ learning: 2, settling: 2, settled: 3 }, 43],
    [{ learning: 0, settling: 0, settled: 0 }, 0],
    [{ learning: 0, settling: 0, settled: 4 }, 100],
  ])('bands %j have %i% settled', (memoryBands, percent) => {
    expect(practiceNumbers(readExerciseStats({ memoryBands })).settledPercent).toBe(percent);
  });

  it.each([
    [0, 5],
    [3, 2],
    [5, 0],
    [9, 0],
  ])('with %i words saved today quick practice wants %i more', (count, remaining) => {
    expect(quickRemaining(count)).toBe(remaining);
  });

  it.each([
    ['short', 300, 13],
    ['No words saved today yet', undefined, 13],
    ['No words saved today yet', 200, 11.62],
    ['No words saved today yet', 100, 10.4],
  ])('the strip draws %j in %s px at %s px: shrunk to fit, never below 80 %%', (text, width, size) => {
    expect(stripTextSize(text, width)).toBeCloseTo(size, 1);
  });

  it('orders levels by count and keeps the first four contexts with their labels', () => {
    const stats = readVocabularyStats({
      cefrDistribution: [
        { level: 'a2', count: 1 },
        { level: 'b1', count: 7 },
        { level: 'c1', count: 3 },
        { level: 'b2', count: 2 },
      ],
      contextDistribution: ['nature', 'travel', 'food', 'law', 'music'].map((context, i) => ({
        context,
        count: 5 - i,
      })),
    });
    expect(topLevels(stats, 3)).toEqual([
      { code: 'B1', count: 7 },
      { code: 'C1', count: 3 },
      { code: 'B2', count: 2 },
    ]);
    expect(topContexts(stats, (code) => code.toUpperCase()).map((tile) => tile.label)).toEqual([
      'NATURE',
      'TRAVEL',
      'FOOD',
      'LAW',
    ]);
  });

  it.each([
    [1, [1]],
    [2, [1, 1]],
    [3, [1, 2]],
    [4, [2, 2]],
    [5, [1, 2, 2]],
  ])('%i levels stand in columns of %j', (count, columns) => {
    expect(levelColumns(count)).toEqual(columns);
  });
});

describe('context icons', () => {
  const fontHas =
    (...names: string[]) =>
    (name: string) =>
      names.includes(name);
  it.each([
    ['Machine Learning/AI', 'robot'],
    ['  Medical ', 'stethoscope'],
    ['business travel', 'briefcase'],
    ['tree', 'tree'],
    ['ice cream', 'ice-cream'],
    ['quantum foam', 'hashtag'],
    ['', 'hashtag'],
  ])('%s has the icon %s', (code, icon) => {
    expect(resolveContextIcon(code, fontHas('tree', 'ice-cream', 'robot'))).toBe(icon);
  });
});
