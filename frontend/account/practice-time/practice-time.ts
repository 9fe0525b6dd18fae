// The practice-time scale: 06:00 to 24:00 laid along a track from 0 to 1.

const SCALE_START = 6 * 60;
const SCALE_END = 24 * 60;
const SCALE_SPAN = SCALE_END - SCALE_START;
const DEFAULT_PRACTICE_TIME = '20:00';

export const TIME_SLOTS = [
  { key: 'morning', time: '08:00' },
  { key: 'afternoon', time: '14:00' },
  { key: 'evening', time: '20:00' },
] as const;

export type TimeSlotKey = (typeof TIME_SLOTS)[number]['key'];

export const HOUR_LABELS = ['06', '09', '12', '15', '18', '21', '24'] as const;

const clamp = (value: number, min: number, max: number) => Math.min(Math.max(value, min), max);

/** Minutes after midnight of a time "HH:MM", or null when it is not two numbers and a colon. */
function parseTime(value: string | null | undefined): number | null {
  const match = /^(\d{1,2}):(\d{1,2})$/.exec(value?.trim() ?? '');
  if (!match) return null;
  return Number(match[1]) * 60 + Number(match[2]);
}

export function positionOfTime(value: string | null | undefined): number {
  const minutes = parseTime(value) ?? parseTime(DEFAULT_PRACTICE_TIME)!;
  return (clamp(minutes, SCALE_START, SCALE_END) - SCALE_START) / SCALE_SPAN;
}

/** The time "HH:MM" at a place of the track; the end of the scale is 24:00. */
export function timeAtPosition(position: number): string {
  const minutes = Math.round(SCALE_SPAN * clamp(position, 0, 1)) + SCALE_START;
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(Math.floor(minutes / 60))}:${two(minutes % 60)}`;
}

/** The slot a place of the track belongs to: before 12:00 morning, before 18:00 afternoon. */
export function slotAtPosition(position: number): TimeSlotKey {
  const minutes = parseTime(timeAtPosition(position))!;
  if (minutes < 12 * 60) return 'morning';
  if (minutes < 18 * 60) return 'afternoon';
  return 'evening';
}

/** The device's time zone as a place name: "America/New_York" reads "New York". */
export function timeZonePlace(timeZone: string | undefined): string {
  const zone = timeZone || 'UTC';
  return (zone.split('/').pop() ?? zone).replace(/_/g, ' ');
}

export function deviceTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
  } catch {
    return 'UTC';
  }
}
