// The sheet that picks which finished practice to send as a duel. Sessions whose challenge ran
// out unanswered are stamped and cannot be picked.
import { useTranslation } from 'react-i18next';
import {
  AppBottomSheet,
  Button,
  typography,
  useTheme,
  useThemeLayout,
  withAlpha,
} from '../../foundation/design-system';
import { CARD_PRESS_DEPTH } from '../../foundation/design-system/interaction';
import type { ExerciseSession } from '../../foundation/resources/practice/practice-records';
import { upperCase } from '../text-case';
import { dayAndShortMonth } from './duel-dates';
import { toCorrectCount } from './duel-rows';

export interface DuelSourcePickerProps {
  visible: boolean;
  onClose: () => void;
  sessions: readonly ExerciseSession[];
  expiredSessionIds: ReadonlySet<string>;
  onPick: (session: ExerciseSession) => void;
  bottomInset?: number;
}

function SessionRow({
  session,
  expired,
  onPick,
}: {
  session: ExerciseSession;
  expired: boolean;
  onPick: () => void;
}) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  const locale = i18n.language;
  const correct = toCorrectCount(session.totalScore, session.itemCount);
  const fraction = correct === null || session.itemCount === 0 ? 0 : correct / session.itemCount;
  const barColour =
    fraction >= 0.67
      ? theme.accentAt(0).fill
      : fraction >= 0.34
        ? theme.accentAt(1).fill
        : theme.accentAt(7).fill;
  const sentMark = session.hasChallenge && !expired;
  return (
    <Button
      data-testid="duel-source"
      data-session-id={session.id}
      disabled={expired}
      onPress={onPick}
      style={{
        position: 'relative',
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        width: '100%',
        padding: '13px 14px',
        borderRadius: 14,
        border: `0.5px solid ${theme.colors.borderFaint}`,
        backgroundColor: theme.colors.background,
        color: theme.colors.ink,
        font: 'inherit',
        textAlign: 'left',
        cursor: expired ? 'default' : 'pointer',
        opacity: expired ? 0.55 : 1,
        transform: expired ? `translateY(${CARD_PRESS_DEPTH}px)` : undefined,
        boxShadow: expired ? 'none' : `0 ${CARD_PRESS_DEPTH}px 0 ${theme.colors.shadow}`,
      }}
    >
      <span style={{ flex: 1, minWidth: 0 }}>
        <span
          style={{
            display: 'block',
            fontSize: typography.size.body,
            fontWeight: typography.weight.black,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
          }}
        >
          {session.words.length > 0 ? session.words.join(' · ') : t('board.challenge.untitled')}
        </span>
        <span style={{ display: 'block', marginTop: 4, fontSize: typography.size.micro, opacity: 0.6 }}>
          {dayAndShortMonth(session.createdAt, locale)} ·{' '}
          {t('board.duels.questions', { count: session.itemCount })}
          {sentMark && (
            <span data-testid="already-sent" style={{ marginLeft: 8 }}>
              <i aria-hidden className="fa-solid fa-paper-plane" />{' '}
              {upperCase(t('board.challenge.alreadySent'), locale)}
            </span>
          )}
        </span>
        <span
          aria-hidden
          style={{
            display: 'block',
            marginTop: 8,
            height: 5,
            borderRadius: 3,
            backgroundColor: theme.colors.backgroundSunken,
            overflow: 'hidden',
          }}
        >
          <span
            style={{
              display: 'block',
              width: `${fraction * 100}%`,
              height: '100%',
              backgroundColor: barColour,
            }}
          />
        </span>
      </span>
      {correct !== null && (
        <span data-testid="duel-source-score" style={{ textAlign: 'right' }}>
          <span style={{ display: 'block', fontSize: 26, fontWeight: typography.weight.black }}>
            {correct}
          </span>
          <span style={{ fontSize: typography.size.micro, color: theme.colors.inkFaint }}>
            / {session.itemCount}
          </span>
        </span>
      )}
      {!expired && <i aria-hidden className="fa-solid fa-chevron-right" style={{ opacity: 0.5 }} />}
      {expired && (
        <span
          data-testid="expired-stamp"
          // In the row's flow where the chevron would be, so it never covers the score.
          style={{
            flexShrink: 0,
            transform: 'rotate(-14deg)',
            border: `2px solid ${withAlpha(theme.accentAt(7).fill, 0.68)}`,
            color: withAlpha(theme.accentAt(7).fill, 0.68),
            padding: '2px 8px',
            fontWeight: typography.weight.black,
            letterSpacing: 2,
            fontSize: typography.size.caption,
          }}
        >
          {upperCase(t('board.challenge.expired'), locale)}
        </span>
      )}
    </Button>
  );
}

export function DuelSourcePicker({
  visible,
  onClose,
  sessions,
  expiredSessionIds,
  onPick,
  bottomInset = 0,
}: DuelSourcePickerProps) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  const layout = useThemeLayout();
  const side = layout.isTablet ? 26 : 18;
  return (
    <AppBottomSheet
      visible={visible}
      onClose={onClose}
      snapPoints={['62%']}
      bottomInset={bottomInset}
      label={t('board.challenge.pick')}
    >
      <div
        data-testid="duel-source-picker"
        style={{
          padding: `8px ${side}px 24px`,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
          display: 'flex',
          flexDirection: 'column',
          minHeight: 0,
          height: '100%',
        }}
      >
        <h2 style={{ margin: 0, fontSize: typography.size.caption, fontWeight: 900, letterSpacing: 2.4 }}>
          {upperCase(t('board.challenge.pick'), i18n.language)}
        </h2>
        <div
          aria-hidden
          style={{ borderTop: `1px solid ${theme.colors.ink}`, margin: '8px 0 2px', opacity: 0.3 }}
        />
        <div aria-hidden style={{ borderTop: `1px solid ${theme.colors.inkFaint}` }} />
        <p style={{ margin: '10px 0 14px', fontSize: typography.size.caption, opacity: 0.7 }}>
          {t('board.challenge.pickBlurb')}
        </p>
        <div
          style={{ overflowY: 'auto', display: 'flex', flexDirection: 'column', gap: 9, paddingBottom: 8 }}
        >
          {sessions.length === 0 ? (
            <p style={{ margin: 0, opacity: 0.7 }}>{t('board.challenge.none')}</p>
          ) : (
            sessions.map((session) => (
              <SessionRow
                key={session.id}
                session={session}
                expired={expiredSessionIds.has(session.id)}
                onPick={() => onPick(session)}
              />
            ))
          )}
        </div>
      </div>
    </AppBottomSheet>
  );
}
