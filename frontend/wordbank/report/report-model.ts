// What a report is about, the issues a learner can name for it, and the body sent to the service.
import type { ReportSubmission } from '../../foundation/resources/account/feedback';

export interface WordReportTarget {
  targetType: 'vocabulary';
  /** The shared vocabulary id. */
  targetId: string;
  word: string;
  pronunciation: string;
  /** The level upper-cased, or "—". */
  level: string;
}

export interface ExerciseItemReportTarget {
  targetType: 'exercise_item';
  targetId: string;
  /** The exercise type's display title. */
  exerciseType: string;
  promptExcerpt: string;
}

export type ReportTarget = WordReportTarget | ExerciseItemReportTarget;

type ReportIssueTextKey =
  | 'report.issue.definition'
  | 'report.issue.pronunciation'
  | 'report.issue.example'
  | 'report.issue.synonyms'
  | 'report.issue.level'
  | 'report.issue.other'
  | 'report.issue.questionIncorrect'
  | 'report.issue.answerKeyIncorrect'
  | 'report.issue.unclearInstructions'
  | 'report.issue.technicalIssue';

export interface ReportIssue {
  key: string;
  icon: string;
  textKey: ReportIssueTextKey;
}

const WORD_ISSUES: readonly ReportIssue[] = [
  { key: 'definition', icon: 'book-open', textKey: 'report.issue.definition' },
  {
    key: 'pronunciation',
    icon: 'volume-high',
    textKey: 'report.issue.pronunciation',
  },
  { key: 'example', icon: 'quote-left', textKey: 'report.issue.example' },
  {
    key: 'synonyms',
    icon: 'arrows-left-right',
    textKey: 'report.issue.synonyms',
  },
  { key: 'level', icon: 'chart-simple', textKey: 'report.issue.level' },
  { key: 'other', icon: 'circle-question', textKey: 'report.issue.other' },
];

const EXERCISE_ISSUES: readonly ReportIssue[] = [
  {
    key: 'question_incorrect',
    icon: 'circle-exclamation',
    textKey: 'report.issue.questionIncorrect',
  },
  {
    key: 'answer_key_incorrect',
    icon: 'key',
    textKey: 'report.issue.answerKeyIncorrect',
  },
  {
    key: 'unclear_instructions',
    icon: 'message',
    textKey: 'report.issue.unclearInstructions',
  },
  {
    key: 'technical_issue',
    icon: 'bug',
    textKey: 'report.issue.technicalIssue',
  },
  { key: 'other', icon: 'circle-question', textKey: 'report.issue.other' },
];

export function issuesFor(target: ReportTarget): readonly ReportIssue[] {
  return target.targetType === 'vocabulary' ? WORD_ISSUES : EXERCISE_ISSUES;
}

export const DESCRIPTION_MAX_LENGTH = 400;

/** Ready to send: an issue is chosen and the description is not blank. */
export function isReportReady(issue: string | null, description: string): boolean {
  return issue !== null && description.trim() !== '';
}

/** The report body: the snapshot copied from the target, the texts as typed, a blank suggestion left out. */
export function buildReportSubmission(
  target: ReportTarget,
  issueType: string,
  description: string,
  suggestion: string,
): ReportSubmission {
  const targetSnapshot =
    target.targetType === 'vocabulary'
      ? {
          word: target.word,
          pronunciation: target.pronunciation,
          level: target.level,
        }
      : {
          exerciseType: target.exerciseType,
          promptExcerpt: target.promptExcerpt,
        };
  return {
    targetType: target.targetType,
    targetId: target.targetId,
    targetSnapshot,
    issueType,
    description: description.slice(0, DESCRIPTION_MAX_LENGTH),
    ...(suggestion.trim() ? { suggestion } : {}),
  } as ReportSubmission;
}
