// The learner's notifications, newest as the service orders them; a press marks one read and
// leads to what it is about.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Button, typography, useTheme, useThemeLayout, withAlpha } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { useTapFeedback } from '../../../foundation/design-system/interaction';
import { Spinner } from '../../../foundation/design-system/spinner';
import {
  activeProfileId,
  useLearningProfiles,
  useSwitchLearningProfileMutation,
} from '../../../foundation/resources/account/learning-profiles';
import {
  useMarkNotificationsReadMutation,
  useNotifications,
  type AppNotification,
} from '../../../foundation/resources/account/notifications';
import { useStartPracticeSessionMutation } from '../../../foundation/resources/practice/practice-mutations';
import { toCssStyle } from '../../../foundation/theme/css-style';
import {
  ageOf,
  destinationOf,
  groupOf,
  NOTIFICATION_GROUPS,
  ownTextsOf,
  textValuesOf,
  type NotificationDestination,
} from './notification-model';
import { routeTo } from '../../../foundation/navigation/addresses';

export function NotificationList({ onNavigate }: { onNavigate: () => void }) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const navigate = useNavigate();
  const notifications = useNotifications();
  const markRead = useMarkNotificationsReadMutation();
  const profiles = useLearningProfiles();
  const switchProfile = useSwitchLearningProfileMutation();
  const startPractice = useStartPracticeSessionMutation();
  const [now] = useState(() => Date.now());

  const practice = async (notification: AppNotification) => {
    try {
      const wanted = profiles.data?.find((profile) => profile.id === notification.payload.profileId);
      if (wanted && wanted.id !== activeProfileId(profiles.data)) {
        await switchProfile.mutateAsync(wanted.targetLanguage);
      }
      const session = await startPractice.mutateAsync();
      void navigate(routeTo.practiceSession(session.id));
    } catch {
      void navigate(routeTo.practices());
    }
  };

  const press = (notification: AppNotification, destination: NotificationDestination) => {
    if (!notification.readAt) markRead.mutate({ notificationIds: [notification.id] });
    if (!destination) return;
    onNavigate();
    if (destination.kind === 'practice') void practice(notification);
    else void navigate(destination.to);
  };

  const center = (content: React.ReactNode) => (
    <div
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 10,
        padding: '48px 0',
        opacity: 0.6,
        fontSize: typography.size.label,
      }}
    >
      {content}
    </div>
  );

  let body: React.ReactNode;
  if (notifications.isPending) body = center(<Spinner label={t('notificationCard.noNotifications')} />);
  else if (notifications.isError)
    body = center(
      <>
        <Icon name="triangle-exclamation" size={26} color={theme.colors.warning} />
        {t('notificationCard.loadFailed')}
      </>,
    );
  else if (notifications.data.notifications.length === 0)
    body = center(
      <>
        <Icon name="bell" size={26} color={theme.colors.inkMuted} />
        {t('notificationCard.noNotifications')}
      </>,
    );
  else
    body = (
      <div style={{ display: 'grid', gap: 10 }}>
        {notifications.data.notifications.map((notification) => (
          <NotificationCard
            key={notification.id}
            notification={notification}
            now={now}
            destination={destinationOf(notification, isTablet)}
            onPress={press}
          />
        ))}
      </div>
    );

  return (
    <div
      data-testid="notification-list"
      style={{ padding: '0 16px 40px', fontFamily: theme.fonts.base, color: theme.colors.ink }}
    >
      {(notifications.data?.unreadCount ?? 0) > 0 && (
        <div style={{ display: 'flex', justifyContent: 'flex-end', marginBottom: 10 }}>
          <Button
            disabled={markRead.isPending}
            onPress={() => markRead.mutate({})}
            style={{
              display: 'flex',
              alignItems: 'center',
              gap: 6,
              padding: '6px 0',
              color: theme.colors.ink,
              fontFamily: theme.fonts.base,
              fontSize: typography.size.caption,
              fontWeight: 700,
              opacity: markRead.isPending ? 0.4 : 0.8,
            }}
          >
            <Icon name="check-double" size={12} color={theme.colors.ink} />
            {t('notificationCard.markAllRead')}
          </Button>
        </div>
      )}
      {body}
    </div>
  );
}

function NotificationCard({
  notification,
  now,
  destination,
  onPress,
}: {
  notification: AppNotification;
  now: number;
  destination: NotificationDestination;
  onPress: (notification: AppNotification, destination: NotificationDestination) => void;
}) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const tap = useTapFeedback();
  const unread = !notification.readAt;
  const group = NOTIFICATION_GROUPS[groupOf(notification.type)];
  const accent = theme.accentAt(group.accent).fill;
  const own = ownTextsOf(notification);
  const values = textValuesOf(notification, t('notificationCard.items.wordsCaptured.anywhere'));
  const textOf = (part: 'title' | 'body') => {
    const key = `notificationCard.items.${notification.type}.${part}`;
    return t(key as 'notificationCard.items.appUpdate.title', { ...values, defaultValue: '' });
  };
  const title = own?.title ?? textOf('title');
  const bodyText = own?.body ?? textOf('body');
  const age = ageOf(notification.createdAt, now);
  const ageText =
    age.key === 'justNow' || age.key === 'yesterday'
      ? t(`relativeTime.${age.key}`)
      : t(`relativeTime.${age.key}`, { count: age.count });
  const pressable = unread || destination !== null;

  return (
    <Button
      variant="row"
      disabled={!pressable}
      onPress={() => {
        tap();
        onPress(notification, destination);
      }}
      style={{
        gap: 12,
        alignItems: 'flex-start',
        padding: 12,
        borderRadius: 14,
        cursor: pressable ? 'pointer' : 'default',
        ...toCssStyle(unread ? theme.cardSurface(5) : theme.cardSurface(0)),
        ...(unread ? {} : { backgroundColor: 'transparent' }),
      }}
    >
      <span
        style={{
          width: 34,
          height: 34,
          flexShrink: 0,
          borderRadius: 10,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          backgroundColor: withAlpha(accent, 0.18),
        }}
      >
        <Icon name={group.icon} size={15} color={accent} />
      </span>
      <span style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 4 }}>
        <span style={{ display: 'flex', gap: 8, alignItems: 'baseline' }}>
          <span
            style={{
              flex: 1,
              fontSize: typography.size.label,
              fontWeight: unread ? 700 : 400,
              opacity: unread ? 1 : 0.5,
            }}
          >
            {title}
          </span>
          <span style={{ fontSize: typography.size.micro, opacity: 0.5, flexShrink: 0 }}>{ageText}</span>
        </span>
        <span
          style={{
            fontSize: typography.size.caption,
            lineHeight: '17px',
            opacity: unread ? 0.75 : 0.45,
            display: '-webkit-box',
            WebkitLineClamp: 2,
            WebkitBoxOrient: 'vertical',
            overflow: 'hidden',
          }}
        >
          {bodyText}
        </span>
        {own?.footer && <span style={{ fontSize: typography.size.micro, opacity: 0.5 }}>{own.footer}</span>}
      </span>
      {unread && (
        <span
          aria-label="unread"
          style={{
            width: 6,
            height: 6,
            borderRadius: 3,
            backgroundColor: accent,
            flexShrink: 0,
            marginTop: 6,
          }}
        />
      )}
    </Button>
  );
}
