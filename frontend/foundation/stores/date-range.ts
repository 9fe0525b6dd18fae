// The word bank's "added since" filter: today, the last week or the last month, in local days.

export const DATE_RANGE_KEYS = ['today', 'week', 'month'] as const;
export type DateRangeKey = (typeof DATE_RANGE_KEYS)[number];

// Calendar days each range reaches back from today.
const DAYS_BACK: Record<DateRangeKey, number> = {
  today: 0,
  week: 6,
  month: 29,
};

/**
 * Local midnight at the start of `now`'s date, moved back by the range's calendar days, as an
 * ISO 8601 time in UTC. Counting in calendar days (not 24-hour steps) keeps the start at
 * midnight across a change of daylight-saving time.
 */
export function dateRangeSince(key: DateRangeKey, now: Date = new Date()): string {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate() - DAYS_BACK[key]);
  return start.toISOString();
}

/** The query member that limits a word list to the range; nothing without a range. */
export function dateRangeQuery(key: DateRangeKey | null): { createdAt: { gte: string } } | undefined {
  return key ? { createdAt: { gte: dateRangeSince(key) } } : undefined;
}
