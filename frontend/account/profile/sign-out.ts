// Signing out from the profile screen: asked first, then the session ends at the identity
// server and in this window; the other window follows when it next reads the session.
import type { TFunction } from 'i18next';
import { confirmAction } from '../../bridge/native-dialogs';
import { logout } from '../../foundation/auth/logout';

export function confirmSignOut(t: TFunction<'profile'>): void {
  confirmAction({
    title: t('accountCard.alerts.signOut.title'),
    message: t('accountCard.alerts.signOut.message'),
    cancelLabel: t('accountCard.alerts.signOut.cancel'),
    confirmLabel: t('accountCard.alerts.signOut.confirm'),
    onConfirm: () => void logout(),
  });
}
