// The result of a practice that was sent as a challenge: the learner's score, the board of
// everyone who answered it, and a line on where the duel stands.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useAuth } from '../../foundation/auth/use-auth';
import { API_URL } from '../../foundation/config';
import { Button, contentColumnStyle, typography, useTheme } from '../../foundation/design-system';
import { Spinner } from '../../foundation/design-system/spinner';
import { usePracticeSession } from '../../foundation/resources/practice/practice-queries';
import { usePracticeStore } from '../../foundation/stores/practice-store';
import { getExerciseTypeTitle } from '../exercise-types';
import {
  ActionDialRow,
  ResultHeader,
  resultCardStyle,
  ScoreFigure,
  shownScore,
  type ActionDial,
} from '../runner/practice-result';
import { upperCase } from '../text-case';
import { challengeLink } from './duel-rows';
import { DuelLeaderboard } from './duel-leaderboard';
import { duelKeys, fetchDuelResultData, isOwnEntry, type LeaderboardEntry } from './duel-result-data';
import { duelDisplayName, shareChallengeLink } from './invite-to-duel';
import { routeTo } from '../../foundation/navigation/addresses';

export type RematchLine = 'unanswered' | 'won' | 'lost' | 'drew';

/** While nobody has taken the duel, its board is read again this often (ms). */
export const UNANSWERED_DUEL_POLL_MS = 4000;

/** Where the duel stands: the creator's score against the best of the others. */
function rematchLineOf(leaderboard: readonly LeaderboardEntry[]): RematchLine {
  const others = leaderboard.filter((entry) => !entry.isCreator);
  if (others.length === 0) return 'unanswered';
  const mine = leaderboard.find((entry) => entry.isCreator)?.score ?? 0;
  const best = Math.max(...others.map((entry) => entry.score));
  if (mine > best) return 'won';
  if (mine < best) return 'lost';
  return 'drew';
}

export interface DuelResultProps {
  sessionId: string;
  token: string;
  onPressBackToList: () => void;
}

export function DuelResult({ sessionId, token, onPressBackToList }: DuelResultProps) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  const navigate = useNavigate();
  const { user } = useAuth();
  const session = usePracticeSession(sessionId);
  const loaded = session.data;
  const result = useQuery({
    queryKey: duelKeys.result(sessionId, token),
    queryFn: () => fetchDuelResultData(loaded!, token, t('runner.noAnswer')),
    enabled: Boolean(loaded),
    retry: false,
    // A friend may answer while the learner looks: an unanswered board is read again until
    // somebody has taken it.
    refetchInterval: (query) =>
      query.state.data && rematchLineOf(query.state.data.leaderboard) === 'unanswered'
        ? UNANSWERED_DUEL_POLL_MS
        : false,
  });
  const [sharing, setSharing] = useState(false);

  const backButton = (
    <Button variant="solid" onPress={onPressBackToList}>
      {t('duel.backToPractices')}
    </Button>
  );
  const page = {
    flex: 1,
    overflowY: 'auto' as const,
    padding: '64px 20px 40px',
    color: theme.colors.ink,
    backgroundColor: theme.colors.background,
  };

  if (session.isPending || (loaded && result.isPending)) {
    return (
      <div style={{ ...page, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
        <Spinner size={28} />
      </div>
    );
  }
  const data = result.data;
  if (!loaded || !data) {
    return (
      <div data-testid="duel-load-error" style={page}>
        <div style={{ ...contentColumnStyle, textAlign: 'center' }}>
          <p style={{ opacity: 0.7, margin: '0 0 24px' }}>{t('duel.loadError')}</p>
          {backButton}
        </div>
      </div>
    );
  }

  const title = getExerciseTypeTitle(loaded.items[0]?.type ?? null);
  const score = shownScore(data.scorePercent);
  const myName = duelDisplayName(user);
  const card = resultCardStyle(theme);
  const figures = [
    { key: 'correct', value: data.correctCount, colour: theme.colors.positive, caption: t('duel.correct') },
    {
      key: 'incorrect',
      value: data.incorrectCount,
      colour: theme.colors.danger,
      caption: t('duel.incorrect'),
    },
    {
      key: 'questions',
      value: data.correctCount + data.incorrectCount,
      colour: theme.colors.ink,
      caption: t('duel.questions'),
    },
  ];
  const dials: ActionDial[] = [];
  if (data.mistakes.length > 0) {
    dials.push({
      key: 'mistakes',
      caption: t('result.mistakesShort'),
      icon: 'circle-xmark',
      color: theme.colors.danger,
      onPress: () => {
        usePracticeStore.getState().setLastRunMistakes(data.mistakes);
        navigate(routeTo.practiceMistakes({ title: t('runner.mistakesRouteTitle', { type: title }) }));
      },
    });
  }
  dials.push({
    key: 'share',
    caption: t('result.shareShort'),
    icon: 'share-nodes',
    color: theme.accentAt(1).fill,
    busy: sharing,
    onPress: () => {
      setSharing(true);
      void shareChallengeLink(challengeLink(API_URL, token)).finally(() => setSharing(false));
    },
  });

  return (
    <div data-testid="duel-result" style={page}>
      <main aria-label={t('duel.header', { type: '' })} style={contentColumnStyle}>
        <ResultHeader text={t('duel.header', { type: upperCase(title, i18n.language) })} />
        <div style={{ display: 'flex', flexDirection: 'column', gap: 24 }}>
          <section aria-label={t('duel.yourScore')} style={card}>
            <div style={{ fontWeight: typography.weight.bold }}>{t('duel.yourScore')}</div>
            <ScoreFigure score={score} testId="duel-score" />
            <div style={{ display: 'flex', justifyContent: 'space-between', gap: 12 }}>
              {figures.map((figure) => (
                <div
                  key={figure.key}
                  data-testid={`duel-${figure.key}`}
                  style={{ textAlign: 'center', flex: 1 }}
                >
                  <div
                    style={{
                      fontSize: typography.size.heading,
                      fontWeight: typography.weight.black,
                      color: figure.colour,
                    }}
                  >
                    {figure.value}
                  </div>
                  <div
                    style={{
                      fontSize: typography.size.micro,
                      fontWeight: typography.weight.bold,
                      letterSpacing: typography.tracking.wide,
                      opacity: 0.6,
                    }}
                  >
                    {figure.caption}
                  </div>
                </div>
              ))}
            </div>
          </section>
          <DuelLeaderboard leaderboard={data.leaderboard} isMe={(entry) => isOwnEntry(entry, myName)} />
          <p data-testid="rematch-line" style={{ margin: 0, textAlign: 'center', opacity: 0.75 }}>
            {t(`duel.rematch.${rematchLineOf(data.leaderboard)}`)}
          </p>
          <ActionDialRow dials={dials} />
          {backButton}
        </div>
      </main>
    </div>
  );
}
