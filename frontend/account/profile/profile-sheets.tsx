// The sheets of the profile screen by key: the one place a sheet is added. Each sheet's code
// loads when it is first opened. Every sheet is given both callbacks and uses what it needs.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { ProfileSheetKey } from './profile-tiles';

export interface ProfileSheetProps {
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
  learning: sheet(() => import('../settings').then((m) => m.LearningSheet)),
  profiles: sheet(() => import('../settings').then((m) => m.LearningProfilesSheet)),
  appLanguage: sheet(() => import('../settings').then((m) => m.AppLanguageSheet)),
  desktop: sheet(() => import('../settings').then((m) => m.DesktopSettingsSheet)),
  feedback: sheet(() => import('../settings').then((m) => m.FeedbackSheet)),
  notification: sheet(() => import('../settings').then((m) => m.NotificationSettingsSheet)),
  theme: sheet(() => import('../settings').then((m) => m.ThemeSheet)),
  lookup: sheet(() => import('../settings').then((m) => m.LookupSettingsSheet)),
};

/** The list inside the notification drawer; `onNavigate` runs before it leaves for another screen. */
export const NOTIFICATION_LIST: LazyExoticComponent<ComponentType<{ onNavigate: () => void }>> | null = lazy(
  async () => ({ default: (await import('../settings')).NotificationList }),
);
