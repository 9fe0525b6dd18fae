// The account sheet: the help guide, sign-out and permanent deletion of the account.
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmAction, notifyAction } from '../../bridge/native-dialogs';
import { logout } from '../../foundation/auth/logout';
import { Button, EngravedLine, SectionTitle, useTheme } from '../../foundation/design-system';
import { useDeleteAccountMutation } from '../../foundation/resources/account/account';
import { HelpGuideSwitch } from './help-guide-switch';
import { confirmSignOut } from './sign-out';

export function AccountSheet() {
  const { t, i18n } = useTranslation('profile');
  const theme = useTheme();
  const deleteAccount = useDeleteAccountMutation();
  // One deletion at a time, however often the learner confirms.
  const deleting = useRef(false);

  const askToDelete = () =>
    confirmAction({
      title: t('accountCard.alerts.delete.title'),
      message: t('accountCard.alerts.delete.message'),
      cancelLabel: t('accountCard.alerts.delete.cancel'),
      confirmLabel: t('accountCard.alerts.delete.confirm'),
      onConfirm: () => {
        if (deleting.current) return;
        deleting.current = true;
        deleteAccount.mutate(undefined, {
          onSuccess: () => void logout(),
          onError: () =>
            notifyAction({
              title: t('accountCard.alerts.deleteFailed.title'),
              message: t('accountCard.alerts.deleteFailed.message'),
            }),
          onSettled: () => {
            deleting.current = false;
          },
        });
      },
    });

  const danger = theme.colors.danger;
  return (
    <div style={{ padding: '20px 16px 40px', color: theme.colors.ink, fontFamily: theme.fonts.base }}>
      <SectionTitle title={t('accountCard.sectionTitle')} locale={i18n.language} />
      <HelpGuideSwitch />
      <div style={{ display: 'flex', justifyContent: 'center', margin: '18px 0' }}>
        <EngravedLine width={220} height={8} y={4} strokeWidth={1} dashArray="3 4" />
      </div>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <AccountAction
          icon="arrow-right-from-bracket"
          wellColor={theme.colors.backgroundSunken}
          iconColor={theme.colors.ink}
          label={t('accountCard.actions.signOut.label')}
          description={t('accountCard.actions.signOut.description')}
          onPress={() => confirmSignOut(t)}
        />
        <AccountAction
          icon="trash-can"
          wellColor={danger}
          iconColor={theme.inkOn(danger)}
          label={t('accountCard.actions.delete.label')}
          description={t('accountCard.actions.delete.description')}
          bold
          onPress={askToDelete}
        />
      </div>
    </div>
  );
}

interface AccountActionProps {
  icon: string;
  wellColor: string;
  iconColor: string;
  label: string;
  description: string;
  bold?: boolean;
  onPress: () => void;
}

function AccountAction({
  icon,
  wellColor,
  iconColor,
  label,
  description,
  bold,
  onPress,
}: AccountActionProps) {
  const theme = useTheme();
  return (
    <Button
      variant="row"
      onPress={onPress}
      style={{
        gap: 14,
        padding: '12px 14px',
        borderRadius: 18,
        border: `0.5px solid ${theme.colors.inkFaint}`,
        backgroundColor: theme.colors.background,
      }}
    >
      <span
        aria-hidden
        style={{
          width: 40,
          height: 40,
          flexShrink: 0,
          borderRadius: 20,
          backgroundColor: wellColor,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        <i className={`fa-solid fa-${icon}`} style={{ fontSize: 16, color: iconColor }} />
      </span>
      <span style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 3 }}>
        <span style={{ fontSize: 14, fontWeight: bold ? 900 : 700 }}>{label}</span>
        <span style={{ fontSize: 11, color: theme.colors.inkMuted }}>{description}</span>
      </span>
      <i
        aria-hidden
        className="fa-solid fa-chevron-right"
        style={{ fontSize: 12, color: theme.colors.inkMuted }}
      />
    </Button>
  );
}
