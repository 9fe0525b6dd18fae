// The board's challenge card: the latest finished practice offered as a duel, with the picker of
// every finished practice behind it.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography } from '../../foundation/design-system';
import { Spinner } from '../../foundation/design-system/spinner';
import { usePracticeList, useSentChallenges } from '../../foundation/resources/practice/practice-queries';
import type { ExerciseSession } from '../../foundation/resources/practice/practice-records';
import { BoardCard, useBoardAccent } from '../board/board-card';
import { upperCase } from '../text-case';
import { DuelSourcePicker } from './duel-source-picker';
import { expiredDuelSessionIds, toCorrectCount, toDuelRow } from './duel-rows';
import { useSendDuel } from './use-send-duel';

const COMPLETED_ONLY = { status: ['Completed'] } as const;
const CHALLENGE_ACCENT = 1;

export function ChallengeCard({ latestSession }: { latestSession: ExerciseSession | undefined }) {
  const { t, i18n } = useTranslation('practices');
  const locale = i18n.language;
  const accent = useBoardAccent(CHALLENGE_ACCENT);
  const [picking, setPicking] = useState(false);
  const duel = useSendDuel(t('alerts.duelFailed.title'));
  const completed = usePracticeList(COMPLETED_ONLY);
  const sent = useSentChallenges();
  const sessions = (completed.data?.pages ?? []).flatMap((page) => page.data ?? []);
  const expired = expiredDuelSessionIds((sent.data?.challenges ?? []).map(toDuelRow));

  const items = latestSession?.itemCount ?? 0;
  const correct = latestSession ? toCorrectCount(latestSession.totalScore, items) : null;
  const body = !latestSession
    ? t('board.challenge.none')
    : correct === null
      ? t('board.challenge.body', { items })
      : t('board.challenge.bodyScored', { items, correct });

  return (
    <BoardCard
      accentIndex={CHALLENGE_ACCENT}
      title={upperCase(t('board.challenge.title'), locale)}
      style={{ padding: '20px 22px' }}
      testId="challenge"
    >
      <Button
        aria-label={t('board.challenge.pick')}
        data-testid="challenge-pick"
        onPress={() => setPicking(true)}
        style={{
          margin: '10px 0 0',
          textAlign: 'left',
          color: 'inherit',
          font: 'inherit',
        }}
      >
        {latestSession && (
          <span
            data-testid="latest-session"
            data-session-id={latestSession.id}
            style={{
              display: 'block',
              fontSize: 20,
              fontWeight: 900,
              lineHeight: '25px',
              letterSpacing: -0.3,
              whiteSpace: 'pre-line',
            }}
          >
            {t('board.challenge.headline')}
          </span>
        )}
        <span style={{ display: 'block', marginTop: 8, fontSize: typography.size.caption, opacity: 0.78 }}>
          {body}
        </span>
      </Button>
      {latestSession && (
        <Button
          data-testid="challenge-send"
          disabled={duel.sending}
          onPress={() => void duel.send(latestSession.id)}
          style={{
            marginTop: 14,
            padding: '13px 0',
            borderRadius: 12,
            backgroundColor: accent.ink,
            color: accent.onInk,
            font: 'inherit',
            fontWeight: 900,
            letterSpacing: 1.2,
            cursor: duel.sending ? 'default' : 'pointer',
            display: 'flex',
            justifyContent: 'center',
            alignItems: 'center',
            gap: 8,
          }}
        >
          {duel.sending && <Spinner size={12} />}
          {upperCase(t('board.challenge.cta'), locale)}
        </Button>
      )}
      <p style={{ margin: '12px 0 0', fontSize: 10.5, opacity: 0.72 }}>{t('board.challenge.note')}</p>
      <div
        style={{
          marginTop: 10,
          padding: '6px 10px',
          border: `1px dashed ${accent.withAlpha('66')}`,
          borderRadius: 8,
          display: 'flex',
          gap: 8,
          alignItems: 'center',
          fontSize: 11,
        }}
      >
        <span style={{ fontWeight: 900 }}>!</span>
        <span>
          <span style={{ fontWeight: 900 }}>{t('board.challenge.ttlHours')}</span>{' '}
          {t('board.challenge.ttlRest')}
        </span>
      </div>
      <DuelSourcePicker
        visible={picking}
        onClose={() => setPicking(false)}
        sessions={sessions}
        expiredSessionIds={expired}
        onPick={(session) => {
          setPicking(false);
          void duel.send(session.id);
        }}
      />
    </BoardCard>
  );
}
