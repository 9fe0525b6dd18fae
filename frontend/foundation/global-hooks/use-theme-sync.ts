// The look the learner chose on any device follows them: each arrival of the preferences
// hands its appearance settings to the theme store. A choice the service has not stored yet
// wins over the fetched value and is sent again, now that the service answers.
import { useEffect, useRef } from 'react';
import {
  usePreferences,
  useUpdatePreferenceMutation,
  type Preferences,
} from '../resources/account/preferences';
import { usePendingThemeStore } from '../theme/pending-theme';
import { useThemeStore } from '../theme/theme-store';
import { useIsSignedIn } from './signed-in-reads';

export function useThemeSync(): void {
  const signedIn = useIsSignedIn();
  const { data, dataUpdatedAt } = usePreferences({ enabled: signedIn });
  const preferences = signedIn ? data : undefined;
  const { mutateAsync: update } = useUpdatePreferenceMutation();
  // The preferences fetched again after a resend arrive before it settles: one at a time.
  const resending = useRef(false);

  // Every successful fetch counts, even one that brings the same record.
  useEffect(() => {
    if (!preferences) return;
    const pending = usePendingThemeStore.getState().pending;
    const { themeMode, colorPalette, fontSize, brandMark } = { ...preferences, ...pending };
    void useThemeStore.getState().adoptServerPreference({ themeMode, colorPalette, fontSize, brandMark });
    if (Object.keys(pending).length === 0 || resending.current) return;
    resending.current = true;
    update(pending as Partial<Preferences>)
      .then(
        () => usePendingThemeStore.getState().settle(pending),
        () => {},
      )
      .finally(() => {
        resending.current = false;
      });
  }, [preferences, dataUpdatedAt, update]);
}
