// The practice types the learner can favour, and how the selection changes.

/** In display order; the keys are exercise types. */
export const PRACTICE_MODULES = [
  'Flashcard',
  'Cloze',
  'Hangman',
  'Collocation',
  'WordFamily',
  'Register',
  'SynonymOppositeMatch',
  'OddOneOut',
  'SentenceBuilder',
  'MultipleChoice',
  'LetterGrid',
  'ParaphrasePick',
] as const;

export type PracticeModule = (typeof PRACTICE_MODULES)[number];

export const MIN_PRACTICE_MODULES = 3;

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
export const REVIEW_INTERVALS = [2, 3, 6, 13, 25] as const;

/** The day of each review, counted from the first answer: 2, 5, 11, 24, 49. */
export const REVIEW_DAYS = REVIEW_INTERVALS.reduce<number[]>(
  (days, gap) => [...days, (days.at(-1) ?? 0) + gap],
  [],
);
