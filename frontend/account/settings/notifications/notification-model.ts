// What a notification looks like and where it leads, decided from its type and payload.
import type { AppNotification } from '../../../foundation/resources/account/notifications';
import { PLATFORM_LABELS } from '../../../foundation/capture-sources';
import { buildWordRoute, routeTo } from '../../../foundation/navigation/addresses';

export type NotificationGroup = 'practice' | 'word' | 'milestone' | 'system';

/** Icon and accent slot of each group. */
export const NOTIFICATION_GROUPS: Readonly<Record<NotificationGroup, { icon: string; accent: number }>> = {
  practice: { icon: 'dumbbell', accent: 0 },
  word: { icon: 'book-open', accent: 1 },
  milestone: { icon: 'trophy', accent: 2 },
  system: { icon: 'circle-info', accent: 11 },
};

const GROUP_OF_TYPE: Readonly<Record<string, NotificationGroup>> = {
  practiceTime: 'practice',
  weeklyReport: 'practice',
  newWords: 'word',
  wordAnalyzed: 'word',
  wordsCaptured: 'word',
  wordUnstudied: 'word',
  levelUp: 'milestone',
  leaderboardClosing: 'milestone',
};

export function groupOf(type: string): NotificationGroup {
  return GROUP_OF_TYPE[type] ?? 'system';
}

/** Where a press leads: a new practice session, an address, or nowhere. */
export type NotificationDestination = { kind: 'practice' } | { kind: 'route'; to: string } | null;

export function destinationOf(
  notification: Pick<AppNotification, 'type' | 'payload'>,
  isTablet: boolean,
): NotificationDestination {
  const { payload } = notification;
  switch (notification.type) {
    case 'practiceTime':
      return { kind: 'practice' };
    case 'newWords':
      return { kind: 'route', to: routeTo.wordBank() };
    case 'levelUp':
    case 'weeklyReport':
    case 'leaderboardClosing':
      return { kind: 'route', to: routeTo.statistics() };
    case 'wordAnalyzed':
      return payload.vocabularyId
        ? { kind: 'route', to: buildWordRoute(isTablet, { vocabularyId: payload.vocabularyId }) }
        : null;
    case 'wordsCaptured':
      return {
        kind: 'route',
        to: routeTo.wordBank({
          sourcePlatform: payload.sourcePlatform || undefined,
          sourceTitle: payload.sourceTitle || undefined,
        }),
      };
    default:
      return null;
  }
}

/** What a notification's texts are filled with: every payload field, the count, and the source. */
export function textValuesOf(
  notification: Pick<AppNotification, 'type' | 'payload'>,
  anywhere: string,
): Record<string, unknown> {
  const { payload } = notification;
  const values: Record<string, unknown> = {
    ...payload,
    count: typeof payload.count === 'number' ? payload.count : 0,
  };
  if (notification.type === 'wordsCaptured') {
    const platform = PLATFORM_LABELS[payload.sourcePlatform as keyof typeof PLATFORM_LABELS]?.label;
    values.source = payload.sourceTitle || platform || payload.sourceHost || anywhere;
    values.words = (payload.lemmas ?? []).join(', ');
  }
  return values;
}

/** The payload's own texts of a word analysis, when it brings a title. */
export function ownTextsOf(notification: Pick<AppNotification, 'type' | 'payload'>) {
  const { type, payload } = notification;
  if (type !== 'wordAnalyzed' || typeof payload.title !== 'string' || payload.title === '') return null;
  return { title: payload.title, body: payload.body ?? '', footer: payload.footer ?? null };
}

export type AgeText =
  | { key: 'justNow' }
  | { key: 'hoursAgo'; count: number }
  | { key: 'yesterday' }
  | { key: 'daysAgo'; count: number };

const HOUR_MS = 3_600_000;

export function ageOf(createdAt: string, now: number): AgeText {
  const hours = (now - Date.parse(createdAt)) / HOUR_MS;
  if (!(hours >= 1)) return { key: 'justNow' };
  if (hours < 24) return { key: 'hoursAgo', count: Math.floor(hours) };
  if (hours < 48) return { key: 'yesterday' };
  return { key: 'daysAgo', count: Math.floor(hours / 24) };
}
