// What the global hooks read about the learner. The preferences and profiles are asked for
// only with a session; signed out there is no learner to read them for.
import { useAuthStore } from '../auth/auth-store';
import { useLearningProfiles } from '../resources/account/learning-profiles';
import { usePreferences, type Preferences } from '../resources/account/preferences';

export function useIsSignedIn(): boolean {
  return useAuthStore((state) => state.isAuthenticated);
}

/** The learner's preferences once they have loaded; undefined while signed out or loading. */
export function useSignedInPreferences(): Preferences | undefined {
  const signedIn = useIsSignedIn();
  const { data } = usePreferences({ enabled: signedIn });
  return signedIn ? data : undefined;
}

/** The target languages of the learner's profiles, sorted and without repeats ([] signed out). */
export function useProfileLanguages(): readonly string[] {
  const signedIn = useIsSignedIn();
  const { data } = useLearningProfiles({ enabled: signedIn });
  // A hook of every window must not take the window down over an odd answer.
  const languages = signedIn && Array.isArray(data) ? data.map((profile) => profile.targetLanguage) : [];
  return [...new Set(languages)].sort();
}
