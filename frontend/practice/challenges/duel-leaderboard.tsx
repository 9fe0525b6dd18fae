// The ranked board of one challenge: crown and medals for the first three, the creator starred,
// the learner's own row marked.
import { useTranslation } from 'react-i18next';
import { typography, useTheme, withAlpha } from '../../foundation/design-system';
import { upperCase } from '../text-case';
import type { LeaderboardEntry } from './duel-result-data';

export interface DuelLeaderboardProps {
  leaderboard: readonly LeaderboardEntry[];
  isMe: (entry: LeaderboardEntry) => boolean;
}

/** The initial of a trimmed name, upper-cased; "?" for an empty one. */
function initialOf(name: string, locale?: string): string {
  const first = Array.from(name.trim())[0];
  return first ? upperCase(first, locale) : '?';
}

export function DuelLeaderboard({ leaderboard, isMe }: DuelLeaderboardProps) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  if (leaderboard.length === 0) {
    return (
      <p data-testid="leaderboard-empty" style={{ margin: 0, textAlign: 'center', opacity: 0.5 }}>
        {t('leaderboard.empty')}
      </p>
    );
  }
  const rankColour = (rank: number) =>
    rank === 1
      ? theme.colors.warning
      : rank === 2
        ? theme.accentAt(4).fill
        : rank === 3
          ? theme.accentAt(2).fill
          : null;
  return (
    <section aria-label={t('leaderboard.title')}>
      <h2
        style={{
          margin: '0 0 4px',
          fontSize: typography.size.micro,
          fontWeight: typography.weight.black,
          letterSpacing: typography.tracking.widest,
          color: theme.colors.inkMuted,
        }}
      >
        {upperCase(t('leaderboard.title'), i18n.language)}
      </h2>
      <div
        aria-hidden
        style={{ borderTop: `1px solid ${theme.colors.ink}`, marginBottom: 2, opacity: 0.3 }}
      />
      <div aria-hidden style={{ borderTop: `1px solid ${theme.colors.inkFaint}`, marginBottom: 12 }} />
      <ol
        style={{
          listStyle: 'none',
          margin: 0,
          padding: 16,
          borderRadius: 16,
          backgroundColor: theme.colors.background,
          border: `1px solid ${theme.colors.borderFaint}`,
        }}
      >
        {leaderboard.map((entry, index) => {
          const rank = index + 1;
          const me = isMe(entry);
          const colour = rankColour(rank);
          const last = index === leaderboard.length - 1;
          return (
            <li
              key={`${entry.displayName}-${index}`}
              data-testid="leaderboard-row"
              aria-current={me ? 'true' : undefined}
              style={{
                display: 'flex',
                alignItems: 'center',
                gap: 12,
                padding: me ? '12px 8px' : '12px 0',
                borderBottom: last ? 'none' : `0.5px solid ${theme.colors.inkFaint}`,
                borderRadius: me ? 12 : 0,
                backgroundColor: me ? withAlpha(theme.colors.inkFaint, 0.1) : 'transparent',
              }}
            >
              <span style={{ width: 24, textAlign: 'center' }}>
                {colour ? (
                  <i
                    aria-label={String(rank)}
                    className={`fa-solid fa-${rank === 1 ? 'crown' : 'medal'}`}
                    style={{ color: colour }}
                  />
                ) : (
                  <span
                    style={{
                      opacity: me ? 0.8 : 0.3,
                      fontWeight: me ? typography.weight.bold : typography.weight.regular,
                    }}
                  >
                    {rank}
                  </span>
                )}
              </span>
              <span
                aria-hidden
                style={{
                  width: 34,
                  height: 34,
                  borderRadius: 17,
                  flexShrink: 0,
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                  fontWeight: typography.weight.black,
                  backgroundColor: me ? theme.colors.ink : theme.colors.backgroundRaised,
                  color: me ? theme.colors.inkInverse : theme.colors.ink,
                  border: colour
                    ? `0.5px solid ${withAlpha(colour, 0.5)}`
                    : `0.5px solid ${withAlpha(theme.colors.inkFaint, 0.2)}`,
                }}
              >
                {initialOf(entry.displayName, i18n.language)}
              </span>
              <span
                style={{
                  flex: 1,
                  minWidth: 0,
                  fontSize: typography.size.caption,
                  fontWeight: me ? typography.weight.bold : typography.weight.medium,
                  opacity: me ? 1 : 0.65,
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                  whiteSpace: 'pre',
                }}
              >
                {entry.displayName}
                {entry.isCreator && (
                  <span style={{ fontSize: typography.size.micro, opacity: 0.5 }}>{'  ★'}</span>
                )}
                {me && `  ${t('leaderboard.you')}`}
              </span>
              <span
                data-testid="leaderboard-score"
                style={{
                  fontSize: typography.size.label,
                  fontWeight: typography.weight.bold,
                  color: colour ?? withAlpha(theme.colors.ink, me ? 0.9 : 0.45),
                }}
              >
                {Math.round(entry.score)}%
              </span>
            </li>
          );
        })}
      </ol>
    </section>
  );
}
