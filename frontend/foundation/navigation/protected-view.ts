// What the signed-in area shows, decided again on every render from the session and the
// learner's preferences.
import { routeTo } from './addresses';

export interface ProtectedInputs {
  sessionLoading: boolean;
  signedIn: boolean;
  /** The preferences are loading and have not been seen yet in this layout's life. */
  preferencesFirstLoad: boolean;
  /** The preferences record, when it has arrived (absent after a failed load). */
  preferences: { onboardingCompletedAt?: string | null } | undefined;
}

export type ProtectedView = { kind: 'nothing' } | { kind: 'redirect'; to: string } | { kind: 'tabs' };

export function decideProtectedView(inputs: ProtectedInputs): ProtectedView {
  if (inputs.sessionLoading) return { kind: 'nothing' };
  if (!inputs.signedIn) return { kind: 'redirect', to: routeTo.login() };
  if (inputs.preferencesFirstLoad) return { kind: 'nothing' };
  // Preferences that failed to load fall through to the tabs.
  if (inputs.preferences && !inputs.preferences.onboardingCompletedAt)
    return { kind: 'redirect', to: routeTo.onboarding() };
  return { kind: 'tabs' };
}
