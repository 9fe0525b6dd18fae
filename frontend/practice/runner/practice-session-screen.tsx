// The screen of one practice session: waits while the service prepares it, runs it, or shows
// the result of a session that was already completed.
import { Component, useState, type ErrorInfo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useParams } from 'react-router';
import { useQueryClient } from '@tanstack/react-query';
import { isSessionDetailKey } from '../../foundation/resources/practice/practice-keys';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import { Button, typography } from '../../foundation/design-system';
import { Spinner } from '../../foundation/design-system/spinner';
import {
  useChallengeForSessionQuery,
  usePracticeSession,
} from '../../foundation/resources/practice/practice-queries';
import type { ExerciseSession } from '../../foundation/resources/practice/practice-records';
import { useTheme } from '../../foundation/theme/theme-provider';
import { DuelResult } from '../challenges/duel-result';
import { getExerciseTypeTitle } from '../exercise-types';
import { useLeavePractice } from './practice-navigation';
import { PracticeResult } from './practice-result';
import { PracticeRunner } from './practice-runner';
import { useOpenSessionMistakes } from './session-mistakes';

function Centred({ children }: { children: ReactNode }) {
  const theme = useTheme();
  return (
    <div
      style={{
        flex: 1,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        padding: '0 24px',
        color: theme.colors.ink,
        backgroundColor: theme.colors.background,
        textAlign: 'center',
      }}
    >
      {children}
    </div>
  );
}

function Message({ text, action, onAction }: { text: string; action: string; onAction: () => void }) {
  return (
    <Centred>
      <p style={{ margin: 0, opacity: 0.7 }}>{text}</p>
      <Button variant="text" onPress={onAction} style={{ marginTop: 16 }}>
        {action}
      </Button>
    </Centred>
  );
}

const Waiting = () => (
  <Centred>
    <Spinner size={28} />
  </Centred>
);

/** A session that was already completed when this visit first saw it. */
function FinishedSession({ session }: { session: ExerciseSession }) {
  const { t } = useTranslation('practices');
  const leave = useLeavePractice();
  const challenge = useChallengeForSessionQuery(session.id);
  const title = getExerciseTypeTitle(session.items[0]?.type ?? null);
  const openMistakes = useOpenSessionMistakes(session, t('runner.mistakesRouteTitle', { type: title }));
  if (challenge.isPending) return <Waiting />;
  if (challenge.data) {
    return <DuelResult sessionId={session.id} token={challenge.data.token} onPressBackToList={leave} />;
  }
  return (
    <PracticeResult
      sessionId={session.id}
      title={title}
      scorePercent={session.totalScore ?? 0}
      completionTimeMs={0}
      countsTowardLeaderboard={false}
      streakCredited={false}
      currentStreak={0}
      onPressMistakes={openMistakes}
      onPressBackToList={leave}
    />
  );
}

function SessionContent({ id }: { id: string }) {
  const { t } = useTranslation('practices');
  const { t: errorText } = useTranslation('errors');
  const leave = useLeavePractice();
  const query = usePracticeSession(id);
  // Whether this visit saw the session unfinished: a session it sees completed later is the
  // run that just finished here, so the runner keeps showing its own result.
  const [sawUnfinished, setSawUnfinished] = useState(false);
  const session = query.data;
  if (!sawUnfinished && session && session.status !== 'Completed') setSawUnfinished(true);

  if (query.isError && !session) {
    return (
      <Message
        text={resolveErrorMessage(toApiError(query.error), errorText)}
        action={t('detail.retry')}
        onAction={() => void query.refetch()}
      />
    );
  }
  if (!session) return <Waiting />;
  if (session.status === 'Completed' && !sawUnfinished) return <FinishedSession session={session} />;
  if (session.status === 'Pending' || session.status === 'Generating') {
    return (
      <Centred>
        <Spinner size={28} />
        <p data-testid="practice-preparing" style={{ margin: '12px 0 0', opacity: 0.6 }}>
          {t('detail.preparing')}
        </p>
        <Button variant="text" onPress={leave} style={{ marginTop: 24 }}>
          {t('detail.backToPractices')}
        </Button>
      </Centred>
    );
  }
  if (session.status === 'Expired') {
    return <Message text={t('detail.expired')} action={t('detail.backToPractices')} onAction={leave} />;
  }
  return <PracticeRunner session={session} />;
}

/** What the screen shows when drawing it failed. */
export function PracticeErrorScreen({ error, retry }: { error: unknown; retry: () => void }) {
  const { t } = useTranslation('practices');
  const message = error instanceof Error ? error.message : String(error);
  return (
    <Centred>
      <p style={{ margin: 0, opacity: 0.7 }}>{t('detail.errorBoundary.message')}</p>
      <p style={{ margin: '8px 0 0', fontSize: typography.size.micro, opacity: 0.4 }}>{message}</p>
      <Button variant="text" onPress={retry} style={{ marginTop: 16 }}>
        {t('detail.errorBoundary.retry')}
      </Button>
    </Centred>
  );
}

class PracticeErrorBoundary extends Component<
  { children: ReactNode; onRetry: () => void },
  { error: unknown }
> {
  state = { error: null as unknown };
  static getDerivedStateFromError(error: unknown) {
    return { error };
  }
  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('[practice] the session screen failed', error, info.componentStack);
  }
  render() {
    if (this.state.error === null) return this.props.children;
    return (
      <PracticeErrorScreen
        error={this.state.error}
        retry={() => {
          this.props.onRetry();
          this.setState({ error: null });
        }}
      />
    );
  }
}

export function PracticeSessionScreen() {
  const { t } = useTranslation('practices');
  const { id } = useParams();
  const leave = useLeavePractice();
  const queryClient = useQueryClient();
  if (typeof id !== 'string' || id.trim() === '') {
    return <Message text={t('detail.notFound')} action={t('detail.backToPractices')} onAction={leave} />;
  }
  return (
    <PracticeErrorBoundary
      key={id}
      onRetry={() =>
        void queryClient.invalidateQueries({
          predicate: ({ queryKey }) => isSessionDetailKey(queryKey, new Set([id])),
        })
      }
    >
      <SessionContent id={id} />
    </PracticeErrorBoundary>
  );
}
