// The cache keys of the learner's account: preferences, learning profiles, onboarding,
// sessions, notifications and paired extensions. Keys run from general to specific, so one
// prefix reaches every entry under it (the login history sits under the sessions).
export const accountKeys = {
  preferences: ['preferences'] as const,
  learningProfiles: ['learning-profiles'] as const,
  onboardingOptions: ['onboarding', 'options'] as const,
  sessions: ['sessions'] as const,
  loginHistory: ['sessions', 'login-history'] as const,
  notifications: ['notifications'] as const,
  captureKeys: ['capture-keys'] as const,
};
