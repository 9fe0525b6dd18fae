// When the saved words come back: the schedule's next words, soonest first, as many as fit.
// A word already due hides its lemma until the learner uncovers it.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, radii, useTheme } from '../../foundation/design-system';
import { SkeletonText } from '../../foundation/design-system/interaction';
import type { PracticeWord, PracticeWords } from '../../foundation/resources/practice/practice-records';
import { BoardCard, useBoardAccent } from './board-card';
import { upperCase } from '../text-case';
import { useMeasuredHeight } from '../use-measured-height';

const ROW_HEIGHT = 33;

export interface ScheduleGroups {
  groups: readonly (PracticeWords | undefined)[];
  isLoading: boolean;
}

/** The schedule groups' words together, soonest first, and the sum of their totals. */
function scheduleRows(groups: readonly (PracticeWords | undefined)[]): {
  words: PracticeWord[];
  total: number;
} {
  const words = groups.flatMap((group) => group?.words ?? []);
  words.sort((a, b) => Date.parse(a.dueAt) - Date.parse(b.dueAt));
  const total = groups.reduce((sum, group) => sum + (group?.total ?? 0), 0);
  return { words, total };
}

function sameDay(a: Date, b: Date) {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

export function ScheduleCard({ groups, isLoading }: ScheduleGroups) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  const accent = useBoardAccent(3);
  const locale = i18n.language;
  const [uncovered, setUncovered] = useState<ReadonlySet<string>>(() => new Set());
  const { ref, height } = useMeasuredHeight();
  const { words, total } = useMemo(() => scheduleRows(groups), [groups]);
  const rowCount = height === undefined ? 2 : Math.max(Math.floor(height / ROW_HEIGHT), 2);
  const now = new Date();
  const shown = words.slice(0, rowCount);

  const formatDue = (due: Date) => {
    const options: Intl.DateTimeFormatOptions = sameDay(due, now)
      ? { hour: '2-digit', minute: '2-digit' }
      : { day: '2-digit', month: 'short' };
    try {
      return new Intl.DateTimeFormat(locale, options).format(due);
    } catch {
      return new Intl.DateTimeFormat(undefined, options).format(due);
    }
  };

  return (
    <BoardCard
      accentIndex={3}
      title={upperCase(t('board.schedule.title'), locale)}
      trailing={
        total > 0 ? (
          <span style={{ fontSize: 10, fontWeight: 700, opacity: 0.72 }}>
            {t('board.schedule.count', { count: total })}
          </span>
        ) : undefined
      }
      style={{ flex: 1, minHeight: 0 }}
      testId="schedule"
    >
      <div ref={ref} style={{ flex: 1, minHeight: 2 * ROW_HEIGHT, marginTop: 8, overflow: 'hidden' }}>
        {shown.length === 0 ? (
          <p style={{ margin: 0, fontSize: 13, opacity: 0.72 }}>
            {isLoading ? t('board.schedule.loading') : t('board.schedule.empty')}
          </p>
        ) : (
          <ul style={{ listStyle: 'none', margin: 0, padding: 0 }}>
            {shown.map((word) => {
              const due = new Date(word.dueAt);
              const isDue = due.getTime() <= now.getTime();
              const held = word.leitnerBox >= 5;
              const hidden = isDue && !uncovered.has(word.vocabularyId);
              return (
                <li
                  key={word.vocabularyId}
                  data-testid="schedule-row"
                  style={{
                    height: ROW_HEIGHT,
                    boxSizing: 'border-box',
                    display: 'flex',
                    alignItems: 'center',
                    gap: 10,
                    borderBottom: `1px solid ${accent.withAlpha('1C')}`,
                  }}
                >
                  <span
                    style={{
                      minWidth: 26,
                      textAlign: 'center',
                      fontSize: 9,
                      fontWeight: 900,
                      borderRadius: 6,
                      padding: '2px 4px',
                      backgroundColor: accent.withAlpha('1F'),
                    }}
                  >
                    {t('board.schedule.box', { count: word.leitnerBox })}
                  </span>
                  {hidden ? (
                    <Button
                      aria-label={t('board.schedule.uncover')}
                      onPress={() => setUncovered((current) => new Set(current).add(word.vocabularyId))}
                      style={{
                        flex: 1,
                        minWidth: 0,
                      }}
                    >
                      <SkeletonText text={word.lemma} color={accent.ink} style={{ fontSize: 13.5 }} />
                    </Button>
                  ) : (
                    <span
                      style={{
                        flex: 1,
                        minWidth: 0,
                        fontSize: 13.5,
                        fontWeight: 900,
                        fontStyle: isDue ? 'italic' : 'normal',
                        textDecoration: held ? 'line-through' : 'none',
                        opacity: held ? 0.5 : 1,
                        whiteSpace: 'nowrap',
                        overflow: 'hidden',
                        textOverflow: 'ellipsis',
                      }}
                    >
                      {word.lemma}
                    </span>
                  )}
                  {isDue ? (
                    <span
                      style={{
                        borderRadius: radii.pill,
                        padding: '2px 8px',
                        fontSize: 9,
                        fontWeight: 900,
                        letterSpacing: 1,
                        backgroundColor: accent.ink,
                        color: accent.onInk,
                      }}
                    >
                      {upperCase(t('board.schedule.now'), locale)}
                    </span>
                  ) : (
                    <span
                      style={{
                        fontSize: 11,
                        fontWeight: 700,
                        opacity: held ? 0.45 : 0.72,
                        fontFamily: theme.fonts.base,
                      }}
                    >
                      {formatDue(due)}
                    </span>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </BoardCard>
  );
}
