// The reckoning: how many saved words are slipping now, when the next one falls due, the
// week's practice strip and the button that starts today's session.
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../foundation/design-system';
import { Spinner } from '../../foundation/design-system/spinner';
import { BoardCard, useBoardAccent, type BoardAccent } from './board-card';
import { capitalise, upperCase } from '../text-case';
import { ctaFitsBeside, resolveNextDue, type ReckoningFigures } from './board-figures';

const WEEKDAY_KEYS = ['sun', 'mon', 'tue', 'wed', 'thu', 'fri', 'sat'] as const;

function WeekStrip({
  accent,
  progress,
  activeDays,
}: {
  accent: BoardAccent;
  progress: readonly number[];
  activeDays: readonly number[];
}) {
  const { t } = useTranslation('practices');
  return (
    <div aria-hidden style={{ display: 'flex', gap: 4 }} data-testid="week-strip">
      {WEEKDAY_KEYS.map((key, day) => {
        const active = activeDays.includes(day);
        const share = Math.min(Math.max(progress[day] ?? 0, 0), 1);
        return (
          <div key={key} style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 2 }}>
            <div
              style={{
                position: 'relative',
                width: 13,
                height: 26,
                boxSizing: 'border-box',
                borderRadius: 5,
                overflow: 'hidden',
                backgroundColor: accent.withAlpha('22'),
                border: `1px solid ${active ? accent.ink : accent.withAlpha('33')}`,
              }}
            >
              <div
                style={{
                  position: 'absolute',
                  left: 0,
                  right: 0,
                  bottom: 0,
                  height: Math.round(26 * share),
                  backgroundColor: accent.ink,
                  opacity: active ? 0.9 : 0.4,
                }}
              />
            </div>
            <span style={{ fontSize: 8, lineHeight: '9px' }}>{t(`insights.weekday.${key}`)}</span>
          </div>
        );
      })}
    </div>
  );
}

export interface ReckoningCardProps {
  figures: ReckoningFigures;
  weeklyProgress: readonly number[] | undefined;
  activeDays: readonly number[];
  isWide: boolean;
  isStarting: boolean;
  onPressPractice: () => void;
}

export function ReckoningCard({
  figures,
  weeklyProgress,
  activeDays,
  isWide,
  isStarting,
  onPressPractice,
}: ReckoningCardProps) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  const accent = useBoardAccent(7);
  const locale = i18n.language;
  const { dueCount, builtCount, preparing, reviewedToday, hasSchedule } = figures;

  const title =
    dueCount > 0
      ? t('board.reckoning.title')
      : hasSchedule
        ? t('board.reckoning.clearTitle')
        : t('board.reckoning.emptyTitle');

  const next = resolveNextDue(figures.nextDueAt, locale);
  const nextLine =
    next.kind === 'today'
      ? t('board.reckoning.nextToday', { time: next.time })
      : next.kind === 'tomorrow'
        ? t('board.reckoning.nextTomorrow', { time: next.time })
        : next.kind === 'later'
          ? t('board.reckoning.nextOn', { date: next.date })
          : '';

  const ctaText = upperCase(
    preparing
      ? t('board.reckoning.preparing')
      : builtCount > 0
        ? t('board.reckoning.cta', { count: builtCount })
        : t('board.reckoning.ctaNoCount'),
    locale,
  );
  const disabled = dueCount === 0 || preparing || isStarting;
  const fits = ctaFitsBeside(ctaText, typography.size.caption);
  const button = (
    <Button
      onPress={onPressPractice}
      disabled={disabled}
      data-testid="start-practice"
      style={{
        minWidth: 150,
        alignSelf: fits ? 'center' : 'stretch',
        marginTop: fits ? 0 : 14,
        borderRadius: 12,
        padding: '12px 18px',
        backgroundColor: theme.plate.fill,
        color: theme.plate.ink,
        fontFamily: theme.fonts.base,
        fontSize: typography.size.caption,
        fontWeight: 900,
        letterSpacing: 1.2,
        whiteSpace: 'nowrap',
        opacity: dueCount === 0 || preparing ? 0.45 : 1,
        cursor: disabled ? 'default' : 'pointer',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 8,
      }}
    >
      {isStarting && <Spinner size={12} />}
      {ctaText}
    </Button>
  );

  const strip =
    weeklyProgress && weeklyProgress.length === 7 ? (
      <WeekStrip accent={accent} progress={weeklyProgress} activeDays={activeDays} />
    ) : undefined;

  let body;
  if (dueCount > 0) {
    body = (
      <div style={{ display: 'flex', alignItems: 'center', gap: 14, marginTop: 10 }}>
        <span
          data-testid="due-count"
          style={{ fontSize: isWide ? 62 : 52, fontWeight: 900, letterSpacing: -2, lineHeight: 1 }}
        >
          {dueCount}
        </span>
        <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 4 }}>
          <span style={{ fontSize: typography.size.label, fontWeight: 700 }}>
            {t('board.reckoning.slipping', { count: dueCount })}
          </span>
          {nextLine && (
            <span data-testid="next-due" style={{ fontSize: typography.size.caption, opacity: 0.8 }}>
              {nextLine}
            </span>
          )}
        </div>
        {reviewedToday > 0 && (
          <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'flex-end' }}>
            <span style={{ fontSize: 22, fontWeight: 900 }}>{reviewedToday}</span>
            <span style={{ fontSize: typography.size.micro, fontWeight: 900, letterSpacing: 1 }}>
              {upperCase(t('board.reckoning.downToday'), locale)}
            </span>
          </div>
        )}
        {fits && button}
      </div>
    );
  } else {
    const text = hasSchedule ? t('board.reckoning.clearBody') : t('board.reckoning.emptyBody');
    body = (
      <div style={{ display: 'flex', alignItems: 'center', gap: 14, marginTop: 10 }}>
        <p
          data-testid="reckoning-body"
          style={{ flex: 1, margin: 0, fontSize: typography.size.label, lineHeight: 1.45 }}
        >
          {text}
          {hasSchedule && nextLine ? ` ${capitalise(nextLine, locale)}` : ''}
        </p>
        {fits && button}
      </div>
    );
  }

  return (
    <BoardCard
      accentIndex={7}
      title={upperCase(title, locale)}
      trailing={strip}
      style={{ padding: '20px 22px' }}
      testId="reckoning"
    >
      {body}
      {!fits && button}
    </BoardCard>
  );
}
