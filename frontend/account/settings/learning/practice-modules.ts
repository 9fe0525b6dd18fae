// The practice types the learner can favour, and how the selection changes.
import type { ExerciseType } from '../../../foundation/resources/practice/practice-records';

// Whether the learner can favour each exercise type; the favoured ones come in display order.
// Every type is listed, so a new one fails to compile until it is placed here.
const FAVOURABLE = {
  Flashcard: true,
  Cloze: true,
  Hangman: true,
  Collocation: true,
  WordFamily: true,
  Register: true,
  SynonymOppositeMatch: true,
  OddOneOut: true,
  SentenceBuilder: true,
  MultipleChoice: true,
  LetterGrid: true,
  ParaphrasePick: true,
  Matching: false,
  Puzzle: false,
  PhraseRecognition: false,
  PhraseOrder: false,
  PhraseVanishingCue: false,
  PhraseProduction: false,
  PhraseSlotSwap: false,
} as const satisfies Record<ExerciseType, boolean>;

export type PracticeModule = {
  [Type in ExerciseType]: (typeof FAVOURABLE)[Type] extends true ? Type : never;
}[ExerciseType];

/** In display order; the keys are exercise types. */
export const PRACTICE_MODULES = (Object.keys(FAVOURABLE) as ExerciseType[]).filter(
  (type): type is PracticeModule => FAVOURABLE[type],
);

const MIN_PRACTICE_MODULES = 3;

const isModule = (key: string): key is PracticeModule =>
  (PRACTICE_MODULES as readonly string[]).includes(key);

/** The stored modules that are known, when at least three; otherwise all of them. */
export function adoptPracticeModules(stored: readonly string[] | null | undefined): PracticeModule[] {
  const known = [...new Set((stored ?? []).filter(isModule))];
  return known.length >= MIN_PRACTICE_MODULES ? known : [...PRACTICE_MODULES];
}

/**
 * Pressing a module: a chosen one leaves unless only the minimum remain (then the same list
 * comes back); another one joins at the end.
 */
export function togglePracticeModule(
  selection: readonly PracticeModule[],
  module: PracticeModule,
): readonly PracticeModule[] {
  if (!selection.includes(module)) return [...selection, module];
  if (selection.length <= MIN_PRACTICE_MODULES) return selection;
  return selection.filter((chosen) => chosen !== module);
}

/** Days between reviews while the answers keep coming right. */
const REVIEW_INTERVALS = [2, 3, 6, 13, 25] as const;

/** The day of each review, counted from the first answer: 2, 5, 11, 24, 49. */
export const REVIEW_DAYS = REVIEW_INTERVALS.reduce<number[]>(
  (days, gap) => [...days, (days.at(-1) ?? 0) + gap],
  [],
);
