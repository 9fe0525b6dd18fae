import { describe, expect, it } from 'vitest';
import type { OnboardingOptions } from '../../foundation/resources/account/onboarding';
import {
  canContinue,
  completionBody,
  firstUnansweredStep,
  initialAnswers,
  receiptRows,
  remainingRows,
  STEPS,
  toggleChoice,
  type OnboardingAnswers,
} from './onboarding-answers';

const option = (code: string) => ({ code, labels: { en: code } });
const options: OnboardingOptions = {
  targetLanguages: [option('en')],
  nativeLanguages: ['en', 'de', 'tr'].map(option),
  purposes: ['business', 'exam', 'reading'].map(option),
  interests: ['law', 'sport'].map(option),
  proficiencyLevels: ['a1', 'a2', 'b1', 'b2'].map(option),
  maxLearningPurposes: 2,
  maxInterestTopics: 5,
  belowThresholdLevels: ['a1', 'a2'],
};

const answered = (patch: Partial<OnboardingAnswers> = {}): OnboardingAnswers => ({
  ...initialAnswers('DE'),
  learntLanguage: 'en',
  purposes: ['reading'],
  level: 'b1',
  ...patch,
});

describe('onboarding answers', () => {
  it.each([
    { region: 'de', country: 'DE' },
    { region: 'QQ', country: null },
    { region: null, country: null },
  ])('the device region $region seeds the country $country', ({ region, country }) => {
    expect(initialAnswers(region).country).toBe(country);
  });

  it.each([
    { name: 'nothing missing', patch: {}, language: 'de', step: null },
    {
      name: 'no country',
      patch: { country: null },
      language: 'de',
      step: 'country',
    },
    {
      name: 'an interface language that is offered stands in for the first language',
      patch: {},
      language: 'tr',
      step: null,
    },
    {
      name: 'no learnt language chosen',
      patch: { learntLanguage: null },
      language: 'de',
      step: 'targetLanguage',
    },
    {
      name: 'no purpose',
      patch: { purposes: [] },
      language: 'de',
      step: 'purpose',
    },
    { name: 'no level', patch: { level: null }, language: 'de', step: 'level' },
    {
      name: 'neither purpose nor level',
      patch: { purposes: [], level: null },
      language: 'de',
      step: 'purpose',
    },
  ])('finishing with $name jumps to $step', ({ patch, language, step }) => {
    const found = firstUnansweredStep(answered(patch), options, language);
    expect(found === null ? null : STEPS[found]).toBe(step);
  });

  it('without English or the interface language among first languages, none is in effect', () => {
    const noEnglish = { ...options, nativeLanguages: [option('de')] };
    expect(firstUnansweredStep(answered(), noEnglish, 'ja')).toBe(STEPS.indexOf('language'));
    expect(canContinue('language', answered(), noEnglish, 'ja')).toBe(false);
  });

  it('sends only what applies, and always the palette and no leaderboard', () => {
    expect(completionBody(answered(), options, 'de', 'Europe/Berlin')).toEqual({
      country: 'DE',
      nativeLanguage: 'de',
      targetLanguage: 'en',
      learningPurposes: ['reading'],
      proficiencyLevel: 'b1',
      leaderboardOptIn: false,
      timezone: 'Europe/Berlin',
      colorPalette: 'default',
    });
    const everything = answered({
      firstLanguage: 'tr',
      purposes: ['exam', 'business'],
      // "exam" was chosen, its name typed, then "exam" removed: the name still goes.
      examCode: ' IELTS ',
      level: 'a2',
      belowThresholdAcknowledged: true,
      interests: ['sport'],
      dailyGoal: 10,
      practiceTime: '07:30',
      palette: 'garnet',
    });
    expect(completionBody({ ...everything, purposes: ['business'] }, options, 'de', 'UTC')).toEqual({
      country: 'DE',
      nativeLanguage: 'tr',
      targetLanguage: 'en',
      learningPurposes: ['business'],
      proficiencyLevel: 'a2',
      leaderboardOptIn: false,
      timezone: 'UTC',
      colorPalette: 'garnet',
      belowThresholdAcknowledged: true,
      interestTopics: ['sport'],
      examCode: 'ielts',
      dailyGoalWords: 10,
      practiceTime: '07:30',
    });
  });

  it.each([
    { level: 'b1', acknowledged: false, may: true },
    { level: 'a2', acknowledged: false, may: false },
    { level: 'a2', acknowledged: true, may: true },
    { level: null, acknowledged: false, may: false },
  ])('level $level acknowledged $acknowledged may continue: $may', ({ level, acknowledged, may }) => {
    expect(
      canContinue('level', answered({ level, belowThresholdAcknowledged: acknowledged }), options, 'de'),
    ).toBe(may);
  });

  it('a full multiple choice takes nothing more until one is removed', () => {
    const two = toggleChoice(toggleChoice([], 'business', 2), 'exam', 2);
    expect(toggleChoice(two, 'reading', 2)).toEqual(['business', 'exam']);
    expect(toggleChoice(toggleChoice(two, 'business', 2), 'reading', 2)).toEqual(['exam', 'reading']);
  });

  it('the receipt reads the answers, marks declined lines and counts the rest', () => {
    const words = {
      languageName: (code: string) => ({ de: 'German', en: 'English' })[code] ?? code,
      optionLabel: (_kind: string, code: string) => code.toUpperCase(),
      words: (count: number) => `${count} words`,
      separator: ' · ',
    };
    const rows = receiptRows(
      answered({
        purposes: ['exam', 'reading'],
        dailyGoal: 5,
        practiceTime: '20:00',
        declined: ['interests'],
      }),
      options,
      'de',
      words,
    );
    expect(rows.map((row) => [row.key, row.value, row.declined])).toEqual([
      ['country', '🇩🇪 Germany', false],
      ['language', 'German', false],
      ['targetLanguage', 'English', false],
      ['purpose', 'EXAM · READING', false],
      ['level', 'B1', false],
      ['interests', null, true],
      ['rhythm', '5 words · 20:00', false],
    ]);
    expect(remainingRows(rows)).toBe(0);
    expect(remainingRows(receiptRows(initialAnswers(null), options, 'ja', words))).toBe(6);
  });
});
