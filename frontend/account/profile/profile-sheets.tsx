// The sheets of the profile screen by key: the one place a sheet is added. Each sheet's code
// loads when it is first opened. Every sheet is given both callbacks and uses what it needs.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { ProfileSheetKey } from './profile-tiles';

interface ProfileSheetProps {
  /** A learning profile was switched: the screen closes the sheet and goes home. */
  onSwitched: () => void;
  /** The sheet asks to be closed. */
  onDismiss: () => void;
}

export interface ProfileSheetEntry {
  Sheet: LazyExoticComponent<ComponentType<ProfileSheetProps>>;
  /** Snap points; the default is one point as tall as the room under the header. */
  snapPoints?: readonly string[];
}

function sheet(
  load: () => Promise<ComponentType<ProfileSheetProps>>,
  snapPoints?: readonly string[],
): ProfileSheetEntry {
  return { Sheet: lazy(async () => ({ default: await load() })), snapPoints };
}

export const PROFILE_SHEETS: Partial<Record<ProfileSheetKey, ProfileSheetEntry>> = {
  profile: sheet(() => import('./profile-info-sheet').then((m) => m.ProfileInfoSheet)),
  account: sheet(() => import('./account-sheet').then((m) => m.AccountSheet), ['42%', '68%']),
  devices: sheet(() => import('../devices/devices-sheet').then((m) => m.DevicesSheet)),
  history: sheet(() => import('../devices/login-history-sheet').then((m) => m.LoginHistorySheet)),
  capture: sheet(() => import('../capture-keys/capture-keys-sheet').then((m) => m.CaptureKeysSheet)),
  profiles: sheet(
    () => import('../settings/learning/learning-profiles-sheet').then((m) => m.LearningProfilesSheet),
    ['70%', '88%'],
  ),
  learning: sheet(() => import('../settings/learning/learning-sheet').then((m) => m.LearningSheet)),
  lookup: sheet(() =>
    import('../settings/appearance/lookup-settings-sheet').then((m) => m.LookupSettingsSheet),
  ),
  notification: sheet(() =>
    import('../settings/notifications/notification-settings-sheet').then((m) => m.NotificationSettingsSheet),
  ),
  theme: sheet(() => import('../settings/appearance/theme-sheet').then((m) => m.ThemeSheet)),
  appLanguage: sheet(() => import('../settings/language/app-language-sheet').then((m) => m.AppLanguageSheet)),
  desktop: sheet(() =>
    import('../settings/desktop/desktop-settings-sheet').then((m) => m.DesktopSettingsSheet),
  ),
  feedback: sheet(() => import('../settings/feedback/feedback-sheet').then((m) => m.FeedbackSheet)),
};

/** The list inside the notification drawer; `onNavigate` runs before it leaves for another screen. */
export const NOTIFICATION_LIST: LazyExoticComponent<ComponentType<{ onNavigate: () => void }>> = lazy(
  async () => ({ default: (await import('../settings/notifications/notification-list')).NotificationList }),
);
