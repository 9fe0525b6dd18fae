// The statistics tab's record of sent duels: the won–lost record and one row per duel.
import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, useTheme } from '../../foundation/design-system';
import { toCssStyle } from '../../foundation/theme/css-style';
import { dayAndShortMonth } from '../challenges/duel-dates';
import { toDuelRecord, type DuelOutcome, type DuelRow } from '../challenges/duel-rows';
import { upperCase } from '../text-case';
import { StatCard } from './stat-card';

/** The score column: both counts, "yours – ?" while waiting, a dash when nobody answered. */
function duelScoreText(row: DuelRow, pending: (yours: number) => string): string {
  if (row.theirCorrect === null) return row.outcome === 'waiting' ? pending(row.yourCorrect ?? 0) : '—';
  return `${row.yourCorrect ?? 0} – ${row.theirCorrect}`;
}

export function StatisticsDuelsCard({
  rows,
  isLoading,
  onOpenDuel,
  onSend,
  style,
}: {
  rows: readonly DuelRow[];
  isLoading: boolean;
  onOpenDuel: (row: DuelRow) => void;
  onSend: () => void;
  style?: CSSProperties;
}) {
  const { t, i18n } = useTranslation('statistics');
  const theme = useTheme();
  const locale = i18n.language;
  const tone: Record<DuelOutcome, string> = {
    won: theme.accentAt(0).fill,
    drew: theme.accentAt(0).fill,
    lost: theme.colors.danger,
    waiting: theme.colors.warning,
    noShow: theme.colors.inkFaint,
  };
  const title = upperCase(t('duels.title'), locale);

  if (!isLoading && rows.length === 0) {
    const accent = theme.onGround(theme.accentAt(1).fill);
    return (
      <StatCard title={title} style={style} testId="statistics-duels">
        <p style={{ margin: '0 0 14px', fontSize: 12, opacity: 0.75 }}>{t('duels.empty')}</p>
        <Button
          onPress={onSend}
          style={{
            alignSelf: 'flex-start',
            padding: '10px 16px',
            borderRadius: 12,
            border: `2px solid ${accent}`,
            backgroundColor: theme.colors.background,
            color: accent,
            boxShadow: `0 4px 0 ${accent}`,
            font: 'inherit',
            fontSize: 10,
            fontWeight: 900,
            letterSpacing: 1.5,
          }}
        >
          {upperCase(t('duels.sendCta'), locale)}
        </Button>
      </StatCard>
    );
  }

  const record = toDuelRecord(rows);
  return (
    <StatCard
      title={title}
      style={style}
      testId="statistics-duels"
      trailing={
        <span style={{ textAlign: 'right' }}>
          <span
            data-testid="statistics-duel-record"
            style={{ display: 'block', fontSize: 22, fontWeight: 900, ...toCssStyle(theme.engrave()) }}
          >
            {t('duels.record', record)}
          </span>
          <span style={{ fontSize: 10, color: theme.colors.inkFaint }}>{t('duels.recordCaption')}</span>
        </span>
      }
    >
      {isLoading && <p style={{ margin: 0, fontSize: 12, opacity: 0.7 }}>{t('duels.loading')}</p>}
      <div style={{ overflowY: 'auto', minHeight: 0, flex: 1 }}>
        {rows.map((row) => {
          const name = row.opponentName ?? t('duels.sent');
          const quiet = row.outcome === 'noShow';
          return (
            <Button
              key={row.token}
              aria-label={name}
              data-testid="statistics-duel-row"
              onPress={() => onOpenDuel(row)}
              hoverFill={theme.colors.backgroundSunken}
              style={{
                display: 'flex',
                alignItems: 'center',
                gap: 8,
                width: '100%',
                padding: '8px 6px',
                borderRadius: 8,
                borderBottom: `1px solid ${theme.colors.borderFaint}`,
                color: quiet ? theme.colors.inkMuted : theme.colors.ink,
                font: 'inherit',
                textAlign: 'left',
              }}
            >
              <span
                style={{
                  width: 92,
                  flexShrink: 0,
                  fontSize: 12,
                  fontWeight: quiet ? 400 : 700,
                  whiteSpace: 'nowrap',
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                }}
              >
                {name}
              </span>
              <span
                data-testid="statistics-duel-state"
                style={{ fontSize: 8.5, fontWeight: 900, letterSpacing: 1.3, color: tone[row.outcome] }}
              >
                {upperCase(t(`duels.state.${row.outcome}`), locale)}
              </span>
              <span style={{ flex: 1, textAlign: 'right', fontSize: 10, color: theme.colors.inkFaint }}>
                {dayAndShortMonth(row.createdAt, locale)}
              </span>
              <span
                data-testid="statistics-duel-score"
                style={{
                  minWidth: 52,
                  textAlign: 'right',
                  fontSize: 13,
                  fontWeight: quiet ? 400 : 700,
                  whiteSpace: 'nowrap',
                }}
              >
                {duelScoreText(row, (yours) => t('duels.pending', { yours }))}
              </span>
            </Button>
          );
        })}
      </div>
    </StatCard>
  );
}
