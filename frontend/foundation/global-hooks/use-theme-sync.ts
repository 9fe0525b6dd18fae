// The look the learner chose on any device follows them: each arrival of the preferences
// hands its appearance settings to the theme store.
import { useEffect } from 'react';
import { useThemeStore } from '../theme/theme-store';
import { useSignedInPreferences } from './signed-in-reads';

export function useThemeSync(): void {
  const preferences = useSignedInPreferences();

  useEffect(() => {
    if (!preferences) return;
    const { themeMode, colorPalette, fontSize, brandMark } = preferences;
    void useThemeStore.getState().adoptServerPreference({ themeMode, colorPalette, fontSize, brandMark });
  }, [preferences]);
}
