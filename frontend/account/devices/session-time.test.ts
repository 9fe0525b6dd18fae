import { afterAll, beforeEach, describe, expect, it } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import {
  formatDateGroupLabel,
  formatOsLabel,
  formatRelativeTime,
  formatTimeOfDay,
  resolveDateGroupKey,
} from './session-time';

const t = i18n.getFixedT('en', 'profile');
const originalZone = process.env.TZ;
// East of UTC, set before any date of the tables is built: local midnights are the previous
// day in UTC, where a UTC date would be wrong.
process.env.TZ = 'Asia/Tokyo';

afterAll(() => {
  process.env.TZ = originalZone;
});
beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
});

describe('formatRelativeTime', () => {
  const now = Date.parse('2026-03-10T12:00:00Z');
  it.each([
    [0, 'Just now'],
    [90_000, 'Just now'],
    [120_000, '2m ago'],
    [59 * 60_000 + 59_000, '59m ago'],
    [3_600_000, '1h ago'],
    [23 * 3_600_000 + 59 * 60_000, '23h ago'],
    [25 * 3_600_000, '1 days ago'],
    [3 * 86_400_000 + 1, '3 days ago'],
    [-5 * 60_000, 'Just now'],
  ])('%i ms ago reads "%s"', (elapsed, text) => {
    expect(formatRelativeTime(new Date(now - elapsed).toISOString(), t, now)).toBe(text);
  });
});

describe('day groups follow the local calendar', () => {
  const now = new Date(2026, 2, 10, 9, 0); // 10 March, 09:00 local

  it.each([
    [new Date(2026, 2, 10, 0, 5), 'today'],
    [new Date(2026, 2, 9, 23, 50), 'yesterday'],
    [new Date(2026, 2, 9, 0, 10), 'yesterday'],
    // 00:30 local on the 7th is still the 6th in UTC.
    [new Date(2026, 2, 7, 0, 30), '2026-03-07'],
    [new Date(2025, 11, 31, 8, 0), '2025-12-31'],
  ])('%s groups under %s', (time, key) => {
    expect(resolveDateGroupKey(time.toISOString(), now)).toBe(key);
  });

  it('labels groups, reading a date key as a local date', () => {
    expect(formatDateGroupLabel('today', t, 'en')).toBe('Today');
    expect(formatDateGroupLabel('yesterday', t, 'en')).toBe('Yesterday');
    expect(formatDateGroupLabel('2026-03-07', t, 'en-GB')).toBe('7 Mar');
    expect(formatDateGroupLabel('2026-03-01', t, 'en-US')).toBe('Mar 1');
  });

  it('gives the local time of day', () => {
    expect(formatTimeOfDay(new Date(2026, 2, 7, 0, 30).toISOString(), 'en-GB')).toBe('00:30');
  });
});

describe('formatOsLabel', () => {
  it.each([
    ['Linux', '6.1', 'Linux 6.1'],
    ['Linux', undefined, 'Linux'],
    [undefined, '17', '17'],
    [undefined, undefined, undefined],
    ['', '', undefined],
  ])('%s + %s', (name, version, label) => {
    expect(formatOsLabel(name, version)).toBe(label);
  });
});
