// What the runner hands every exercise view, and what a view hands back when it is answered.
import type { RefObject } from 'react';
import type {
  AttemptResult,
  CorrectAnswer,
  ExerciseItem,
  SubmittedAnswer,
} from '../../foundation/resources/practice/practice-records';

export interface Submission {
  submittedAnswer: SubmittedAnswer;
  /** The question as the mistakes list shows it. */
  question: string;
  /** The learner's answer as readable text. */
  submittedText: string;
  /** The correct answer of the grading as readable text. */
  describeCorrectAnswer: (correctAnswer: CorrectAnswer) => string;
}

export interface ExerciseViewProps {
  item: ExerciseItem;
  /** The grading of this item, once it came back. */
  feedback: AttemptResult | null;
  /** An answer or the completion is on its way. */
  isSubmitting: boolean;
  onSubmit: (submission: Submission) => void;
  /** The view keeps its submit function here for the runner's check control. */
  checkRef: RefObject<(() => void) | null>;
  onCanCheckChange: (canCheck: boolean) => void;
  onLivesChange: (left: number, limit: number) => void;
  /** Hints used so far on this item. */
  hintCount: number;
}

/** The prompt with every member the service may send, read defensively. */
export type PromptRecord = ExerciseItem['prompt'] & Record<string, unknown>;

export const promptOf = (item: ExerciseItem): PromptRecord =>
  (item.prompt && typeof item.prompt === 'object' ? item.prompt : {}) as PromptRecord;

export const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The `correctAnswer` text inside a grading's correct answer (empty when absent). */
export const correctText = (correctAnswer: CorrectAnswer | undefined): string =>
  textOf(correctAnswer?.correctAnswer);

/** A word of the pair views' prompts, every member read as text. */
export interface PromptPair {
  vocabularyId: string;
  lemma: string;
  definition: string;
  options: string[];
}

export const promptPairsOf = (prompt: PromptRecord): PromptPair[] =>
  (Array.isArray(prompt.pairs) ? prompt.pairs : []).map((pair) => ({
    vocabularyId: textOf(pair.vocabularyId),
    lemma: textOf(pair.lemma),
    definition: textOf(pair.definition),
    options: Array.isArray(pair.options) ? pair.options.map(String) : [],
  }));
