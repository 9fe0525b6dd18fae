import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { dateRangeQuery, dateRangeSince } from './date-range';

// Berlin: summer time began on 2026-03-29 at 02:00, so UTC offsets differ by an hour across it.
const originalZone = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'Europe/Berlin';
});
afterAll(() => {
  process.env.TZ = originalZone;
});

describe('dateRangeSince', () => {
  it.each([
    [
      'today at 10:00 is the same day at local midnight',
      'today',
      '2026-06-15T10:00:00+02:00',
      '2026-06-14T22:00:00.000Z',
    ],
    ['today just before midnight', 'today', '2026-06-15T23:59:59+02:00', '2026-06-14T22:00:00.000Z'],
    ['week reaches back six days', 'week', '2026-06-15T10:00:00+02:00', '2026-06-08T22:00:00.000Z'],
    [
      'month reaches back 29 days across the change to summer time',
      'month',
      '2026-04-10T10:00:00+02:00',
      '2026-03-11T23:00:00.000Z',
    ],
    [
      'month across the change back to winter time',
      'month',
      '2026-11-10T10:00:00+01:00',
      '2026-10-11T22:00:00.000Z',
    ],
    ['week across a month and year end', 'week', '2027-01-03T08:00:00+01:00', '2026-12-27T23:00:00.000Z'],
  ] as const)('%s', (_case, key, now, expected) => {
    expect(dateRangeSince(key, new Date(now))).toBe(expected);
  });
});

it('dateRangeQuery gives the createdAt lower bound only with a range', () => {
  expect(dateRangeQuery(null)).toBeUndefined();
  expect(dateRangeQuery('today')?.createdAt.gte).toMatch(/^\d{4}-\d\d-\d\dT\d\d:00:00\.000Z$/);
});
