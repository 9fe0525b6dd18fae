// The result of a completed session: the score and its tier, the time spent, the streak, and
// what to do next.
import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuth } from '../../foundation/auth/use-auth';
import { Button, contentColumnStyle, typography } from '../../foundation/design-system';
import { useChallengeForSessionQuery } from '../../foundation/resources/practice/practice-queries';
import type { Theme } from '../../foundation/theme/theme-object';
import { useTheme } from '../../foundation/theme/theme-provider';
import { DuelLeaderboard } from '../challenges/duel-leaderboard';
import { isOwnEntry, useChallengeBoard } from '../challenges/duel-result-data';
import { duelDisplayName } from '../challenges/invite-to-duel';
import { cardBorderStyle, cardShadowStyle } from '../exercises/exercise-styles';
import { useWorksheetExport } from '../worksheet/use-worksheet-export';
import { useResultSharing } from './result-sharing';

export interface PracticeResultProps {
  sessionId: string;
  title: string | null;
  scorePercent: number;
  completionTimeMs: number;
  countsTowardLeaderboard: boolean;
  streakCredited: boolean;
  currentStreak: number;
  onPressMistakes: () => void;
  onPressBackToList: () => void;
}

type Tier = 'excellent' | 'great' | 'good' | 'keepGoing';
const TIER_ICONS: Record<Tier, string> = {
  excellent: 'crown',
  great: 'medal',
  good: 'thumbs-up',
  keepGoing: 'bolt',
};

/** The score as shown: clamped to 0..100 and rounded. */
export function shownScore(percent: number): number {
  return Math.round(Math.min(100, Math.max(0, Number.isFinite(percent) ? percent : 0)));
}

function tierOf(score: number): Tier {
  if (score >= 90) return 'excellent';
  if (score >= 70) return 'great';
  if (score >= 50) return 'good';
  return 'keepGoing';
}

/** Whole seconds as "2m 5s", or "45s" under a minute. */
function formatDuration(completionTimeMs: number): string {
  const seconds = Math.round(Math.max(0, completionTimeMs) / 1000);
  const minutes = Math.floor(seconds / 60);
  return minutes > 0 ? `${minutes}m ${seconds % 60}s` : `${seconds}s`;
}

export interface ActionDial {
  key: string;
  caption: string;
  icon: string;
  color: string;
  onPress: () => void;
  busy?: boolean;
  disabled?: boolean;
}

/** The dials' diameter: smaller as more dials share the row. */
const dialDiameter = (count: number) => Math.min(62, Math.max(44, Math.round(62 - 5 * (count - 2))));

export function ActionDialRow({ dials }: { dials: readonly ActionDial[] }) {
  const theme = useTheme();
  const diameter = dialDiameter(dials.length);
  return (
    <div style={{ display: 'flex', justifyContent: 'center', gap: 14, flexWrap: 'wrap' }}>
      {dials.map((dial) => (
        <Button
          key={dial.key}
          aria-label={dial.caption}
          disabled={dial.disabled || dial.busy}
          onPress={dial.onPress}
          className="group"
          style={{
            maxWidth: diameter + 26,
            display: 'flex',
            flexDirection: 'column',
            alignItems: 'center',
            gap: 8,
            opacity: dial.disabled || dial.busy ? 0.5 : 1,
            fontFamily: theme.fonts.base,
            color: theme.colors.ink,
          }}
        >
          <span
            style={{
              width: diameter,
              height: diameter,
              borderRadius: diameter / 2,
              backgroundColor: dial.color,
              color: theme.inkOn(dial.color),
              display: 'flex',
              alignItems: 'center',
              justifyContent: 'center',
              ...cardShadowStyle(theme),
            }}
          >
            <i
              aria-hidden
              className={`fa-solid fa-${dial.icon} transition-[font-size] group-hover:[font-size:var(--dial-hover)]`}
              style={{
                fontSize: Math.round(0.36 * diameter),
                ['--dial-hover' as string]: `${Math.round(0.44 * diameter)}px`,
              }}
            />
          </span>
          <span
            style={{
              fontSize: typography.size.micro,
              fontWeight: typography.weight.black,
              letterSpacing: 1.1,
              whiteSpace: 'nowrap',
            }}
          >
            {dial.caption}
          </span>
        </Button>
      ))}
    </div>
  );
}

/** The frame of a result card. */
export function resultCardStyle(theme: Theme): CSSProperties {
  return {
    borderRadius: 24,
    padding: 24,
    backgroundColor: theme.colors.background,
    ...cardBorderStyle(theme),
    ...cardShadowStyle(theme),
  };
}

/** A result screen's title line over its cards. */
export function ResultHeader({ text }: { text: string }) {
  return (
    <h1
      style={{
        margin: '0 0 32px',
        fontSize: typography.size.caption,
        letterSpacing: typography.tracking.widest,
        opacity: 0.6,
      }}
    >
      {text}
    </h1>
  );
}

/** A result card's score in large figures, with a smaller per cent sign. */
export function ScoreFigure({ score, testId }: { score: number; testId: string }) {
  return (
    <div style={{ margin: '12px 0', fontSize: typography.size.display, fontWeight: typography.weight.black }}>
      <span data-testid={testId}>{score}</span>
      <span style={{ fontSize: typography.size.title }}>%</span>
    </div>
  );
}

export function PracticeResult(props: PracticeResultProps) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  const worksheet = useWorksheetExport(props.sessionId);
  const score = shownScore(props.scorePercent);
  const tier = tierOf(score);
  const barColour =
    score >= 70 ? theme.colors.positive : score >= 50 ? theme.colors.warning : theme.colors.danger;
  const card = resultCardStyle(theme);
  let streakNote: string;
  if (props.streakCredited) streakNote = t('result.streak.creditedToday');
  else if (props.countsTowardLeaderboard)
    streakNote = props.currentStreak > 0 ? t('result.streak.alreadyCredited') : t('result.streak.notHeldYet');
  else streakNote = t('result.streak.retakeNoStreak');

  const { user } = useAuth();
  const challenge = useChallengeForSessionQuery(props.sessionId);
  const token = challenge.data?.token;
  const board = useChallengeBoard(token);
  const sharing = useResultSharing(props.sessionId, score);

  const dials: ActionDial[] = [];
  if (!challenge.isPending && !token) {
    dials.push({
      key: 'duel',
      caption: t('result.invite.short'),
      icon: 'hand-fist',
      color: theme.accentAt(2).fill,
      busy: sharing.isBusy('duel'),
      onPress: sharing.duel,
    });
  }
  dials.push(
    {
      key: 'mistakes',
      caption: t('result.mistakesShort'),
      icon: 'circle-xmark',
      color: theme.colors.danger,
      onPress: props.onPressMistakes,
    },
    {
      key: 'share',
      caption: t('result.shareShort'),
      icon: 'share-nodes',
      color: theme.accentAt(1).fill,
      busy: sharing.isBusy('share'),
      onPress: sharing.share,
    },
    {
      key: 'story',
      caption: t('result.storyShort'),
      icon: 'square-plus',
      color: theme.accentAt(3).fill,
      busy: sharing.isBusy('story'),
      onPress: sharing.story,
    },
    {
      key: 'worksheet',
      caption: t('result.exportPdf'),
      icon: 'file-pdf',
      color: theme.accentAt(4).fill,
      onPress: worksheet.start,
      busy: worksheet.busy,
    },
  );

  return (
    <div
      data-testid="practice-result"
      style={{
        flex: 1,
        overflowY: 'auto',
        padding: `64px 20px ${token ? 220 : 160}px`,
        color: theme.colors.ink,
        backgroundColor: theme.colors.background,
      }}
    >
      <main aria-label={t('result.header')} style={contentColumnStyle}>
        <ResultHeader text={(props.title || t('result.header')).toLocaleUpperCase(i18n.language)} />
        <div style={{ display: 'flex', flexDirection: 'column', gap: 24 }}>
          <section aria-label={t('result.yourScore')} style={card}>
            <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center' }}>
              <span style={{ fontWeight: typography.weight.bold }}>{t('result.yourScore')}</span>
              <span style={{ display: 'flex', gap: 8, alignItems: 'center' }}>
                <i aria-hidden className={`fa-solid fa-${TIER_ICONS[tier]}`} style={{ color: barColour }} />
                <span data-testid="result-tier">{t(`result.tier.${tier}`)}</span>
              </span>
            </div>
            <ScoreFigure score={score} testId="result-score" />
            <div
              style={{
                height: 8,
                borderRadius: 4,
                backgroundColor: theme.colors.backgroundSunken,
                overflow: 'hidden',
              }}
            >
              <div
                style={{ width: `${score}%`, height: '100%', borderRadius: 4, backgroundColor: barColour }}
              />
            </div>
            <p style={{ margin: '12px 0 0', opacity: 0.7 }}>
              {t('result.timeSpent', { duration: formatDuration(props.completionTimeMs) })}
            </p>
          </section>
          <section aria-label={t('result.streak.title')} style={card}>
            <div style={{ fontWeight: typography.weight.bold }}>{t('result.streak.title')}</div>
            <div style={{ display: 'flex', alignItems: 'center', gap: 12, marginTop: 12 }}>
              <i
                aria-hidden
                className="fa-solid fa-fire"
                style={{
                  fontSize: 28,
                  color: props.streakCredited ? theme.colors.warning : theme.colors.inkFaint,
                }}
              />
              <span style={{ fontSize: typography.size.heading, fontWeight: typography.weight.black }}>
                {props.currentStreak === 1
                  ? t('result.streak.daysOne', { count: 1 })
                  : t('result.streak.daysOther', { count: props.currentStreak })}
              </span>
            </div>
            <p data-testid="streak-note" style={{ margin: '12px 0 0', opacity: 0.7 }}>
              {streakNote}
            </p>
          </section>
          {token && (
            <DuelLeaderboard
              leaderboard={board.data ?? []}
              isMe={(entry) => isOwnEntry(entry, duelDisplayName(user))}
            />
          )}
          <ActionDialRow dials={dials} />
        </div>
      </main>
      <div style={{ position: 'fixed', left: 20, right: 20, bottom: 30 }}>
        <Button variant="solid" onPress={props.onPressBackToList} style={contentColumnStyle}>
          {t('result.backToPractices')}
        </Button>
      </div>
    </div>
  );
}
