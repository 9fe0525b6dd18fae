// The duel section of the board until challenges can be sent from it: the challenge card names
// the latest completed practice (what a duel would send), and the duels card its empty state.
import { useTranslation } from 'react-i18next';
import { typography } from '../../foundation/design-system';
import type { ExerciseSession } from '../../foundation/resources/practice/practice-records';
import { BoardCard } from './board-card';
import { upperCase } from '../text-case';

export function ChallengeCard({ latestSession }: { latestSession: ExerciseSession | undefined }) {
  const { t, i18n } = useTranslation('practices');
  const locale = i18n.language;
  const items = latestSession?.itemCount ?? 0;
  const score = latestSession?.totalScore;
  return (
    <BoardCard accentIndex={9} title={upperCase(t('board.challenge.title'), locale)} testId="challenge">
      {latestSession ? (
        <div data-testid="latest-session" data-session-id={latestSession.id} style={{ marginTop: 10 }}>
          <p style={{ margin: 0, fontSize: 17, fontWeight: 900, lineHeight: 1.3, whiteSpace: 'pre-line' }}>
            {t('board.challenge.headline')}
          </p>
          <p style={{ margin: '8px 0 0', fontSize: typography.size.caption, opacity: 0.8 }}>
            {typeof score === 'number'
              ? t('board.challenge.bodyScored', { items, correct: Math.round((score * items) / 100) })
              : t('board.challenge.body', { items })}
          </p>
        </div>
      ) : (
        <p style={{ margin: '10px 0 0', fontSize: 13, opacity: 0.8 }}>{t('board.challenge.none')}</p>
      )}
    </BoardCard>
  );
}

export function DuelsCard({ style }: { style?: React.CSSProperties }) {
  const { t, i18n } = useTranslation('practices');
  return (
    <BoardCard
      accentIndex={10}
      title={upperCase(t('board.duels.title'), i18n.language)}
      style={style}
      testId="duels"
    >
      <p style={{ margin: '10px 0 0', fontSize: 13, opacity: 0.8 }}>{t('board.duels.empty')}</p>
    </BoardCard>
  );
}
