import { create } from 'zustand';

// The spotlight tours of the main screens: codes, text prefixes and steps in order.

/** A step: its key, or its key and the key of its texts when they differ. */
export type TourStep = string | { key: string; copy: string };

const TAB_STEP_KEYS = [
  'menuStatistics',
  'menuVocabulary',
  'menuHome',
  'menuPractices',
  'menuProfile',
] as const;

export const HOME_TOUR_CODE = 'home-v4';
export const HOME_TOUR_STEPS: readonly TourStep[] = [
  ...TAB_STEP_KEYS,
  'overview',
  'capture',
  'stats',
  'context',
  'levels',
];

export const VOCABULARY_TOUR_CODE = 'vocabulary-v4';
export const VOCABULARY_TOUR_STEPS: readonly TourStep[] = ['adding', 'filters', 'swipe', 'stack'];
export const VOCABULARY_EMPTY_TOUR_STEPS: readonly TourStep[] = ['howTo'];

export const VOCABULARY_DETAIL_TOUR_CODE = 'vocabulary-detail-v1';
export const VOCABULARY_DETAIL_TOUR_STEPS: readonly TourStep[] = ['stack'];

export const PRACTICES_TOUR_CODE = 'practices-v4';
export const PRACTICES_TOUR_STEPS: readonly TourStep[] = ['quick'];

export const STATISTICS_TOUR_CODE = 'statistics-v1';
export const STATISTICS_TOUR_STEPS: readonly TourStep[] = ['rates'];

export const PROFILE_TOUR_CODE = 'profile-v2';
export const PROFILE_TOUR_STEPS: readonly TourStep[] = [
  'profile',
  'account',
  'learning',
  'notification',
  'theme',
  'lookup',
];

export const stepKey = (step: TourStep) => (typeof step === 'string' ? step : step.key);
export const stepCopy = (step: TourStep) => (typeof step === 'string' ? step : step.copy);

interface HelpGuideSessionState {
  /** Codes of the tours skipped in this window; they stay hidden until it reloads. */
  skipped: string[];
  skipForSession: (code: string) => void;
  clearSkipped: () => void;
}

export const useHelpGuideSessionStore = create<HelpGuideSessionState>()((set) => ({
  skipped: [],
  skipForSession: (code) =>
    set((state) => (state.skipped.includes(code) ? state : { skipped: [...state.skipped, code] })),
  clearSkipped: () => set({ skipped: [] }),
}));
