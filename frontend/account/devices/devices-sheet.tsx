// The devices sheet: where the learner is signed in; one session or all others can be ended.
import { useTranslation } from 'react-i18next';
import { confirmAction, notifyAction } from '../../bridge/native-dialogs';
import { Button, SectionTitle, useTheme } from '../../foundation/design-system';
import {
  useRevokeOtherSessionsMutation,
  useRevokeSessionMutation,
  useSessions,
  type DeviceSession,
} from '../../foundation/resources/account/device-sessions';
import { currentSession } from '../profile/identity';
import { deviceLook, tint } from './device-kinds';
import { formatOsLabel, formatRelativeTime } from './session-time';
import { EndButton, SheetEmpty, SheetLoadFailed, SheetLoading } from './sheet-states';
import { SummaryTile } from './summary-tile';

export function DevicesSheet() {
  const { t, i18n } = useTranslation('profile');
  const locale = i18n.language;
  const theme = useTheme();
  const sessions = useSessions();
  const revoke = useRevokeSessionMutation();
  const revokeOthers = useRevokeOtherSessionsMutation();

  if (sessions.isPending) return <SheetLoading text={t('devicesCard.loading')} />;
  if (sessions.isError) {
    return <SheetLoadFailed text={t('devicesCard.loadFailed')} onRetry={() => void sessions.refetch()} />;
  }

  const list = sessions.data;
  const current = currentSession(list);
  const others = list.filter((session) => session !== current);
  const deviceName = (session: DeviceSession) => session.deviceName || t('devicesCard.unknownDevice');

  const endSession = (session: DeviceSession) =>
    confirmAction({
      title: t('devicesCard.endSessionAlert.title'),
      message: t('devicesCard.endSessionAlert.message', { deviceName: deviceName(session) }),
      confirmLabel: t('devicesCard.endSessionAlert.confirm'),
      cancelLabel: t('devicesCard.endSessionAlert.cancel'),
      onConfirm: () =>
        revoke.mutate(session.sessionId, {
          onError: () =>
            notifyAction({
              title: t('devicesCard.endSessionAlert.title'),
              message: t('devicesCard.endFailed'),
            }),
        }),
    });
  const endAll = () =>
    confirmAction({
      title: t('devicesCard.endAllAlert.title'),
      message: t('devicesCard.endAllAlert.message'),
      confirmLabel: t('devicesCard.endAllAlert.confirm'),
      cancelLabel: t('devicesCard.endAllAlert.cancel'),
      onConfirm: () =>
        revokeOthers.mutate(undefined, {
          onError: () =>
            notifyAction({ title: t('devicesCard.endAllAlert.title'), message: t('devicesCard.endFailed') }),
        }),
    });
  const ending = (session: DeviceSession) =>
    revokeOthers.isPending || (revoke.isPending && revoke.variables === session.sessionId);

  const label = (text: string) => (
    <h3
      style={{
        margin: '24px 0 10px',
        fontSize: 11,
        fontWeight: 900,
        letterSpacing: 1.5,
        color: theme.colors.inkMuted,
      }}
    >
      {text.toLocaleUpperCase(locale)}
    </h3>
  );

  return (
    <div
      data-testid="devices-sheet"
      style={{ padding: '20px 16px 40px', color: theme.colors.ink, fontFamily: theme.fonts.base }}
    >
      <SectionTitle title={t('devicesCard.sectionTitle')} locale={locale} gapBelow={14} />
      <div style={{ display: 'flex', gap: 10 }}>
        <SummaryTile
          count={list.length}
          label={t('devicesCard.summary.totalDevices')}
          color={theme.colors.ink}
        />
        <SummaryTile
          count={list.length}
          label={t('devicesCard.summary.activeNow')}
          color={theme.colors.positive}
        />
        <SummaryTile
          count={others.length}
          label={t('devicesCard.summary.other')}
          color={others.length > 0 ? theme.colors.danger : theme.colors.ink}
          outlined={others.length > 0}
        />
      </div>
      {current && (
        <>
          {label(t('devicesCard.currentDevice'))}
          <SessionCard session={current} current name={deviceName(current)} ending={false} />
        </>
      )}
      {others.length > 0 ? (
        <>
          <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between' }}>
            {label(t('devicesCard.otherSessions'))}
            <Button
              variant="outline"
              onPress={endAll}
              disabled={revokeOthers.isPending}
              style={{
                marginTop: 14,
                color: theme.colors.danger,
                opacity: revokeOthers.isPending ? 0.5 : 1,
              }}
            >
              {t('devicesCard.endAll')}
            </Button>
          </div>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
            {others.map((session) => (
              <SessionCard
                key={session.sessionId}
                session={session}
                current={false}
                name={deviceName(session)}
                ending={ending(session)}
                onEnd={() => endSession(session)}
              />
            ))}
          </div>
        </>
      ) : (
        <SheetEmpty icon="shield-halved" text={t('devicesCard.noOtherSessions')} />
      )}
    </div>
  );
}

interface SessionCardProps {
  session: DeviceSession;
  current: boolean;
  name: string;
  ending: boolean;
  onEnd?: () => void;
}

function SessionCard({ session, current, name, ending, onEnd }: SessionCardProps) {
  const { t, i18n } = useTranslation('profile');
  const locale = i18n.language;
  const theme = useTheme();
  const look = deviceLook(session.deviceType, theme);
  const os = formatOsLabel(session.osName, session.osVersion);
  const suspicious = !current && session.deviceType === 'unknown';
  const { positive, danger } = theme.colors;
  return (
    <article
      data-session={session.sessionId}
      aria-busy={ending || undefined}
      style={{
        borderRadius: 18,
        padding: 14,
        border: `0.5px solid ${theme.colors.inkFaint}`,
        backgroundColor: theme.colors.background,
        opacity: ending ? 0.5 : 1,
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
        <span
          aria-hidden
          style={{
            width: 44,
            height: 44,
            flexShrink: 0,
            boxSizing: 'border-box',
            borderRadius: 12,
            backgroundColor: tint(look.color, 0x22),
            border: `1px solid ${tint(look.color, 0x44)}`,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
          }}
        >
          <i
            className={`fa-solid fa-${look.icon}`}
            style={{ fontSize: 18, color: theme.onGround(look.color) }}
          />
        </span>
        <div style={{ flex: 1, minWidth: 0 }}>
          <div style={{ display: 'flex', alignItems: 'center', gap: 6, flexWrap: 'wrap' }}>
            <strong style={{ fontSize: 14, opacity: current ? 1 : 0.7 }}>{name}</strong>
            {current && (
              <Badge text={t('devicesCard.thisDevice').toLocaleUpperCase(locale)} color={positive} />
            )}
            {suspicious && (
              <Badge text={t('devicesCard.suspicious').toLocaleUpperCase(locale)} color={danger} />
            )}
          </div>
          {os && <div style={{ marginTop: 3, fontSize: 11, color: theme.colors.inkMuted }}>{os}</div>}
        </div>
        {current ? (
          <span
            aria-hidden
            style={{
              width: 8,
              height: 8,
              borderRadius: 4,
              backgroundColor: positive,
              boxShadow: `0 0 6px 1px ${positive}`,
            }}
          />
        ) : (
          <EndButton label={t('devicesCard.endSessionAlert.confirm')} disabled={ending} onPress={onEnd} />
        )}
      </div>
      <div
        style={{
          marginTop: 12,
          paddingTop: 10,
          borderTop: `0.5px solid ${theme.colors.borderFaint}`,
          display: 'flex',
          justifyContent: 'space-between',
          fontSize: 11,
          color: theme.colors.inkMuted,
        }}
      >
        <span>{session.ipAddress || '—'}</span>
        <span style={current ? { color: positive, fontWeight: 700 } : undefined}>
          {current ? t('relativeTime.activeNow') : formatRelativeTime(session.lastActiveAt, t)}
        </span>
      </div>
    </article>
  );
}

function Badge({ text, color }: { text: string; color: string }) {
  const theme = useTheme();
  return (
    <span
      style={{
        padding: '2px 6px',
        borderRadius: 6,
        backgroundColor: color,
        color: theme.inkOn(color),
        fontSize: 9,
        fontWeight: 900,
        letterSpacing: 0.8,
      }}
    >
      {text}
    </span>
  );
}
