// What the learner has answered during onboarding, and what follows from it: which step may be
// left, the first unanswered step, the lines of the receipt and the request that finishes.
import type { OnboardingOptions, OnboardingSubmission } from '../../foundation/resources/account/onboarding';
import { DEFAULT_PALETTE } from '../../foundation/theme/palettes';
import { findCountry } from './countries';

export const STEPS = [
  'country',
  'language',
  'targetLanguage',
  'purpose',
  'level',
  'interests',
  'rhythm',
  'colour',
] as const;
export type StepKey = (typeof STEPS)[number];
export const LAST_STEP = STEPS.length - 1;

const RECEIPT_ROW_KEYS = [
  'country',
  'language',
  'targetLanguage',
  'purpose',
  'level',
  'interests',
  'rhythm',
] as const;
export type ReceiptRowKey = (typeof RECEIPT_ROW_KEYS)[number];

export const DAILY_GOALS = [3, 5, 10, 20] as const;
const DEFAULT_MAX_PURPOSES = 2;
const DEFAULT_MAX_INTERESTS = 5;

export interface OnboardingAnswers {
  country: string | null;
  firstLanguage: string | null;
  learntLanguage: string | null;
  purposes: string[];
  examCode: string;
  level: string | null;
  belowThresholdAcknowledged: boolean;
  interests: string[];
  dailyGoal: number | null;
  practiceTime: string | null;
  leaderboardOptIn: boolean;
  palette: string;
  declined: ReceiptRowKey[];
}

/** The device's region when the country list knows it; nothing otherwise. */
export function initialAnswers(deviceRegion: string | null | undefined): OnboardingAnswers {
  return {
    country: findCountry(deviceRegion)?.code ?? null,
    firstLanguage: null,
    learntLanguage: null,
    purposes: [],
    examCode: '',
    level: null,
    belowThresholdAcknowledged: false,
    interests: [],
    dailyGoal: null,
    practiceTime: null,
    leaderboardOptIn: false,
    palette: DEFAULT_PALETTE,
    declined: [],
  };
}

/** The first language in effect: the choice, else the interface's language, else English. */
export function effectiveFirstLanguage(
  answers: OnboardingAnswers,
  options: OnboardingOptions,
  interfaceLanguage: string,
): string | null {
  if (answers.firstLanguage) return answers.firstLanguage;
  const offered = options.nativeLanguages.map((language) => language.code);
  if (offered.includes(interfaceLanguage)) return interfaceLanguage;
  return offered.includes('en') ? 'en' : null;
}

export function effectiveLearntLanguage(answers: OnboardingAnswers, options: OnboardingOptions): string {
  return answers.learntLanguage ?? options.targetLanguages[0]?.code ?? 'en';
}

export const maxPurposes = (options: OnboardingOptions) =>
  options.maxLearningPurposes ?? DEFAULT_MAX_PURPOSES;
export const maxInterests = (options: OnboardingOptions) =>
  options.maxInterestTopics ?? DEFAULT_MAX_INTERESTS;

export function isBelowThreshold(level: string | null, options: OnboardingOptions): boolean {
  return level !== null && (options.belowThresholdLevels ?? []).includes(level);
}

/** Presses an option of a capped multiple choice: a chosen one leaves, another joins below the cap. */
export function toggleChoice(chosen: readonly string[], code: string, cap: number): string[] {
  if (chosen.includes(code)) return chosen.filter((item) => item !== code);
  return chosen.length >= cap ? [...chosen] : [...chosen, code];
}

export function canContinue(
  step: StepKey,
  answers: OnboardingAnswers,
  options: OnboardingOptions,
  interfaceLanguage: string,
): boolean {
  switch (step) {
    case 'country':
      return answers.country !== null;
    case 'language':
      return effectiveFirstLanguage(answers, options, interfaceLanguage) !== null;
    case 'targetLanguage':
      return answers.learntLanguage !== null;
    case 'purpose':
      return answers.purposes.length > 0;
    case 'level':
      return (
        answers.level !== null &&
        (!isBelowThreshold(answers.level, options) || answers.belowThresholdAcknowledged)
      );
    default:
      return true;
  }
}

/** The receipt line a step fills, when it fills one. */
export function receiptRowOf(step: StepKey): ReceiptRowKey | null {
  return (RECEIPT_ROW_KEYS as readonly string[]).includes(step) ? (step as ReceiptRowKey) : null;
}

/** The step of the first answer finishing still needs, or null when all are there. */
export function firstUnansweredStep(
  answers: OnboardingAnswers,
  options: OnboardingOptions,
  interfaceLanguage: string,
): number | null {
  if (!answers.country) return STEPS.indexOf('country');
  if (!effectiveFirstLanguage(answers, options, interfaceLanguage)) return STEPS.indexOf('language');
  if (!answers.learntLanguage) return STEPS.indexOf('targetLanguage');
  if (answers.purposes.length === 0) return STEPS.indexOf('purpose');
  if (!answers.level) return STEPS.indexOf('level');
  return null;
}

/** The request that finishes onboarding; optional members only when they apply. */
export function completionBody(
  answers: OnboardingAnswers,
  options: OnboardingOptions,
  interfaceLanguage: string,
  timezone: string,
): OnboardingSubmission {
  const body: OnboardingSubmission = {
    country: answers.country ?? '',
    nativeLanguage: effectiveFirstLanguage(answers, options, interfaceLanguage) ?? '',
    targetLanguage: answers.learntLanguage ?? effectiveLearntLanguage(answers, options),
    learningPurposes: [...answers.purposes],
    proficiencyLevel: answers.level ?? '',
    leaderboardOptIn: answers.leaderboardOptIn,
    timezone,
    colorPalette: answers.palette,
  };
  if (answers.belowThresholdAcknowledged) body.belowThresholdAcknowledged = true;
  if (answers.interests.length > 0) body.interestTopics = [...answers.interests];
  const exam = answers.examCode.trim().toLowerCase();
  if (exam) body.examCode = exam;
  if (answers.dailyGoal !== null) body.dailyGoalWords = answers.dailyGoal;
  if (answers.practiceTime) body.practiceTime = answers.practiceTime;
  return body;
}

export interface ReceiptRow {
  key: ReceiptRowKey;
  value: string | null;
  declined: boolean;
}

/** How the receipt names what was answered. */
export interface ReceiptWords {
  languageName: (code: string) => string;
  optionLabel: (kind: 'purposes' | 'interests', code: string) => string;
  words: (count: number) => string;
  separator: string;
}

/** The receipt's lines: each answer as the learner would read it, or none while unanswered. */
export function receiptRows(
  answers: OnboardingAnswers,
  options: OnboardingOptions,
  interfaceLanguage: string,
  words: ReceiptWords,
): ReceiptRow[] {
  const joined = (parts: string[]) => (parts.length > 0 ? parts.join(words.separator) : null);
  const country = findCountry(answers.country);
  const firstLanguage = effectiveFirstLanguage(answers, options, interfaceLanguage);
  const values: Record<ReceiptRowKey, string | null> = {
    country: country ? `${country.flag} ${country.name}` : null,
    language: firstLanguage ? words.languageName(firstLanguage) : null,
    targetLanguage: answers.learntLanguage ? words.languageName(answers.learntLanguage) : null,
    purpose: joined(answers.purposes.map((code) => words.optionLabel('purposes', code))),
    level: answers.level ? answers.level.toUpperCase() : null,
    interests: joined(answers.interests.map((code) => words.optionLabel('interests', code))),
    rhythm: joined([
      ...(answers.dailyGoal !== null ? [words.words(answers.dailyGoal)] : []),
      ...(answers.practiceTime ? [answers.practiceTime] : []),
    ]),
  };
  return RECEIPT_ROW_KEYS.map((key) => ({
    key,
    value: values[key],
    declined: answers.declined.includes(key),
  }));
}

/** Lines still to fill: no value and not declined. */
export function remainingRows(rows: readonly ReceiptRow[]): number {
  return rows.filter((row) => row.value === null && !row.declined).length;
}
