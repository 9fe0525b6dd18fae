// The hooks that keep each window in step with the signed-in learner and the service. They
// run once per window for the page's whole life, in this order.
import { useDesktopClipboardCapture, useDesktopTrayMenu } from './desktop-capture-hooks';
import { useOfflineQueueSync } from '../queues/use-offline-queue-sync';
import {
  useForegroundRefetch,
  useOrientationLock,
  usePushRegistration,
  useShareExtensionTheme,
} from './platform-hooks';
import { useSignedInPreferences } from './signed-in-reads';
import { useAppIconSync } from './use-app-icon-sync';
import { useDeviceLocaleSync, useTimezoneSync } from './use-device-preference-syncs';
import { useLocaleSync } from './use-locale-sync';
import { useLockScreenPractice } from './use-lock-screen-practice';
import { useOtherWindowSync } from './use-other-window-sync';
import { useSessionRegistration } from './use-session-registration';
import { useSessionScopedReset } from './use-session-scoped-reset';
import { useThemeSync } from './use-theme-sync';

export function GlobalHooks(): null {
  useSessionScopedReset();
  useOtherWindowSync();
  useForegroundRefetch();
  useOfflineQueueSync();
  useLocaleSync();
  useDeviceLocaleSync();
  useTimezoneSync();
  useOrientationLock();
  useThemeSync();
  useShareExtensionTheme();
  useAppIconSync();
  usePushRegistration();
  useLockScreenPractice();
  useDesktopClipboardCapture();
  // The tray's onboarding entry shows while the loaded preferences lack a finished onboarding.
  const preferences = useSignedInPreferences();
  useDesktopTrayMenu(preferences !== undefined && !preferences.onboardingCompletedAt);
  useSessionRegistration();
  return null;
}
