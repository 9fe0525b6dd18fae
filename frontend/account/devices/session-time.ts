// Times and labels of the devices and login-history sheets.
import type { TFunction } from 'i18next';

type ProfileT = TFunction<'profile'>;

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

const toTime = (time: string | number | Date) => (time instanceof Date ? time : new Date(time)).getTime();

/** "Just now", "5m ago", "3h ago" or "2 days ago", rounded down. */
export function formatRelativeTime(
  time: string | number | Date,
  t: ProfileT,
  now: number = Date.now(),
): string {
  const elapsed = Math.max(0, now - toTime(time));
  if (elapsed < 2 * MINUTE) return t('relativeTime.justNow');
  if (elapsed < HOUR) return t('relativeTime.minutesAgo', { count: Math.floor(elapsed / MINUTE) });
  if (elapsed < DAY) return t('relativeTime.hoursAgo', { count: Math.floor(elapsed / HOUR) });
  return t('relativeTime.daysAgo', { count: Math.floor(elapsed / DAY) });
}

const pad = (value: number) => String(value).padStart(2, '0');

/** The local calendar date of a time as YYYY-MM-DD. */
function localDateKey(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

const localMidnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();

/**
 * "today", "yesterday", or the local calendar date (YYYY-MM-DD) of the time. Days are the
 * learner's own: a sign-in late in the evening belongs to that evening's date whatever the
 * offset from UTC.
 */
export function resolveDateGroupKey(time: string | number | Date, now: number | Date = Date.now()): string {
  const date = new Date(toTime(time));
  // Midnights are rounded to whole days, so a daylight-saving shift does not move a day.
  const days = Math.round((localMidnight(new Date(toTime(now))) - localMidnight(date)) / DAY);
  if (days === 0) return 'today';
  if (days === 1) return 'yesterday';
  return localDateKey(date);
}

/** "Today", "Yesterday", or the key's date (read as a local date) with day and short month. */
export function formatDateGroupLabel(key: string, t: ProfileT, locale: string): string {
  if (key === 'today') return t('relativeTime.today');
  if (key === 'yesterday') return t('relativeTime.yesterday');
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  if (!parts) return key;
  const date = new Date(Number(parts[1]), Number(parts[2]) - 1, Number(parts[3]));
  return formatWith(locale, { day: 'numeric', month: 'short' }, date);
}

/** Hours and minutes, two digits each, in the locale's form. */
export function formatTimeOfDay(time: string | number | Date, locale: string): string {
  return formatWith(locale, { hour: '2-digit', minute: '2-digit' }, new Date(toTime(time)));
}

function formatWith(locale: string, options: Intl.DateTimeFormatOptions, date: Date): string {
  try {
    return new Intl.DateTimeFormat(locale, options).format(date);
  } catch {
    return new Intl.DateTimeFormat(undefined, options).format(date);
  }
}

/** The system name and version that are present, joined by a blank; undefined when neither is. */
export function formatOsLabel(osName?: string | null, osVersion?: string | null): string | undefined {
  const label = [osName, osVersion].filter((part): part is string => Boolean(part)).join(' ');
  return label === '' ? undefined : label;
}
