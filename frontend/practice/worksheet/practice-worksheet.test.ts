import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { exerciseTypeValues } from '../../foundation/api/schema';
import { init } from '../../foundation/i18n/runtime';
import { client, fakeService } from '../../foundation/resources/words/words-test-kit';
import {
  buildPracticeWorksheet,
  exportPracticeWorksheetAsPdf,
  fetchPracticeWorksheetData,
  worksheetFileName,
  type WorksheetData,
} from './practice-worksheet';

beforeAll(() => init());
let fake: FakeHostBridge | undefined;
afterEach(() => {
  fake?.remove();
  fake = undefined;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const options = [
  { id: 'o1', text: 'valley' },
  { id: 'o2', text: 'river' },
];
const cells = 'riverxxxx'.split('');
const pairs = [
  { vocabularyId: 'v1', lemma: 'river', options: ['stream', 'desert'] },
  { vocabularyId: 'v2', lemma: 'quick', options: ['fast'] },
];

// Every exercise type: its prompt, its correct answer as the result gives it, and the worksheet
// lines they make (question, options, answer key).
const TYPES: [string, Record<string, unknown>, Record<string, unknown>, string, string | null, string][] = [
  [
    'Flashcard',
    { definition: 'a large stream of water', context: 'nature' },
    { correctAnswer: 'river' },
    'a large stream of water — nature',
    null,
    'river',
  ],
  [
    'Matching',
    { instruction: 'Match each word', pairs },
    {
      pairs: [
        { vocabularyId: 'v1', correctValue: 'stream' },
        { vocabularyId: 'v2', correctValue: 'fast' },
      ],
    },
    'Match each word',
    'river, quick',
    'river → stream; quick → fast',
  ],
  [
    'Cloze',
    { sentence: 'We walked along the ___.' },
    { correctAnswer: 'river' },
    'We walked along the ___.',
    null,
    'river',
  ],
  [
    'MultipleChoice',
    { question: 'Which one flows?', options },
    { correctOptionId: 'o2' },
    'Which one flows?',
    'a) valley   b) river',
    'river',
  ],
  [
    'SynonymOppositeMatch',
    { instruction: 'Synonym or opposite?', pairs },
    { pairs: [{ vocabularyId: 'v1', correctValue: 'stream' }] },
    'Synonym or opposite?',
    'river (stream / desert)   quick (fast)',
    'river → stream',
  ],
  [
    'Puzzle',
    { instruction: 'Solve the crossword', clues: [{ clue: 'flows' }] },
    {},
    'Solve the crossword',
    null,
    '-',
  ],
  [
    'Hangman',
    { definition: 'a large stream of water', letterCount: 5 },
    { correctAnswer: 'river' },
    'a large stream of water',
    '_ _ _ _ _',
    'river',
  ],
  [
    'LetterGrid',
    { definition: 'a large stream of water', size: 3, cells },
    { correctAnswer: 'river' },
    'a large stream of water',
    'r i v\ne r x\nx x x',
    'river',
  ],
  [
    'Collocation',
    { question: 'make a ___', options },
    { correctOptionId: 'o1' },
    'make a ___',
    'a) valley   b) river',
    'valley',
  ],
  [
    'WordFamily',
    { sentence: 'She answered ___ (quick).' },
    { correctAnswer: 'quickly' },
    'She answered ___ (quick).',
    null,
    'quickly',
  ],
  [
    'Register',
    { question: 'Which is formal?', options },
    { correctOptionId: 'o2' },
    'Which is formal?',
    'a) valley   b) river',
    'river',
  ],
  [
    'OddOneOut',
    { question: 'Which does not belong?', options },
    { correctOptionId: 'o1' },
    'Which does not belong?',
    'a) valley   b) river',
    'valley',
  ],
  [
    'ParaphrasePick',
    { question: 'Same meaning?', options },
    { correctOptionId: 'o2' },
    'Same meaning?',
    'a) valley   b) river',
    'river',
  ],
  [
    'SentenceBuilder',
    { instruction: 'Build the sentence', chunks: ['the', 'river', 'flows'] },
    { correctAnswer: 'the river flows' },
    'Build the sentence',
    'the / river / flows',
    'the river flows',
  ],
  [
    'PhraseRecognition',
    { question: 'Which phrase means "thanks"?', options },
    { correctOptionId: 'o1' },
    'Which phrase means "thanks"?',
    'a) valley   b) river',
    'valley',
  ],
  [
    'PhraseOrder',
    { sourceText: 'by the way', chunks: ['way', 'by', 'the'] },
    { correctAnswer: 'by the way' },
    'by the way',
    'way / by / the',
    'by the way',
  ],
  [
    'PhraseVanishingCue',
    { instruction: 'Say it from memory' },
    { correctAnswer: 'see you soon' },
    'Say it from memory',
    null,
    'see you soon',
  ],
  [
    'PhraseProduction',
    { sourceText: 'bis bald' },
    { correctAnswer: 'see you soon' },
    'bis bald',
    null,
    'see you soon',
  ],
  [
    'PhraseSlotSwap',
    { question: 'Swap the slot' },
    { correctAnswer: 'see you later' },
    'Swap the slot',
    null,
    'see you later',
  ],
];

function serviceWithSession(withAttempts: boolean) {
  // Sent out of order: the worksheet follows the items' positions.
  const items = TYPES.map(([type, prompt], position) => ({
    id: `i${position}`,
    type,
    position,
    prompt,
  })).reverse();
  return fakeService({
    'GET /v1/exercises/sessions/s-1': () => ({
      status: 200,
      body: { data: { id: 's-1', status: 'Completed', items } },
    }),
    'GET /v1/exercises/sessions/s-1/result': () => ({
      status: 200,
      body: {
        data: {
          sessionId: 's-1',
          attempts: withAttempts
            ? TYPES.map(([, , correctAnswer], position) => ({
                exerciseItemId: `i${position}`,
                isCorrect: false,
                submittedAnswer: {},
                correctAnswer,
              }))
            : [],
        },
      },
    }),
  });
}

describe('worksheet data', () => {
  it('has every type in position order with its question, options and answer', async () => {
    expect(TYPES.map(([type]) => type).sort()).toEqual([...exerciseTypeValues].sort());
    const service = serviceWithSession(true);
    const data = await fetchPracticeWorksheetData('s-1', true, client);
    expect(data.title).toBe('Practice Worksheet');
    expect(data.questions).toEqual(
      TYPES.map(([, , , questionText, optionsText, answer], position) => ({
        position,
        questionText,
        optionsText,
        answerText: answer === '-' ? null : answer,
      })),
    );
    expect(service.requests.map((request) => request.line)).toContain(
      'GET /v1/exercises/sessions/s-1/result',
    );
  });

  it('asks nothing of the result without answers, and answers nothing for items without an attempt', async () => {
    let service = serviceWithSession(true);
    const questionsOnly = await fetchPracticeWorksheetData('s-1', false, client);
    expect(questionsOnly.questions.every((question) => question.answerText === null)).toBe(true);
    expect(service.requests.map((request) => request.line)).not.toContain(
      'GET /v1/exercises/sessions/s-1/result',
    );
    service = serviceWithSession(false);
    const unanswered = await fetchPracticeWorksheetData('s-1', true, client);
    expect(unanswered.questions.every((question) => question.answerText === null)).toBe(true);
  });

  it('fails with the service failure', async () => {
    fakeService({});
    await expect(fetchPracticeWorksheetData('s-1', true, client)).rejects.toMatchObject({
      errorCode: 'common.not_found',
    });
  });
});

const TEXTS = { questionCount: '2 questions', answerKey: 'Answer Key' };
const TWO: WorksheetData = {
  title: 'Practice Worksheet',
  questions: [
    {
      position: 0,
      questionText: 'Is <b>this</b> bold & "quoted"?',
      optionsText: 'a) yes   b) no',
      answerText: 'a) yes',
    },
    { position: 1, questionText: 'a large stream', optionsText: 'r i v\ne r x', answerText: null },
  ],
};

describe('worksheet page', () => {
  it('writes every question with its number, options and a line to answer on', () => {
    const page = buildPracticeWorksheet(TWO, false, TEXTS);
    expect(page.slice(page.indexOf('<body>'))).toBe(
      '<body><h1>Practice Worksheet</h1><p class="subtitle">2 questions</p>' +
        '<section class="question"><p class="prompt" dir="auto"><span class="number">1.</span> Is &lt;b&gt;this&lt;/b&gt; bold &amp; &quot;quoted&quot;?</p>' +
        '<p class="options" dir="auto">a) yes   b) no</p><div class="answer-line"></div></section>' +
        '<section class="question"><p class="prompt" dir="auto"><span class="number">2.</span> a large stream</p>' +
        '<p class="options" dir="auto">r i v\ne r x</p><div class="answer-line"></div></section>' +
        '</body></html>',
    );
    // No answer key, so no page break either.
    expect(page).not.toContain('answer-key"');
  });

  it('adds the answer key on a page of its own, "-" for a question without an answer', () => {
    const page = buildPracticeWorksheet(TWO, true, TEXTS);
    expect(page).toContain(
      '<section class="answer-key"><h2>Answer Key</h2><ol><li dir="auto">a) yes</li><li dir="auto">-</li></ol></section></body></html>',
    );
    expect(page).toContain('h2 { font-size: 16px; margin: 32px 0 12px; page-break-before: always; }');
  });

  it('keeps the line breaks of letter grids on paper', () => {
    const page = buildPracticeWorksheet(TWO, false, TEXTS);
    expect(page).toContain('.prompt { font-size: 14px; margin: 0 0 6px; white-space: pre-line; }');
    expect(page).toContain(
      '.options { font-size: 13px; color: #444; margin: 0 0 10px; white-space: pre-line; }',
    );
  });

  it.each([
    ['Practice Worksheet', false, 'practice-worksheet.html'],
    ['Practice Worksheet', true, 'practice-worksheet-answers.html'],
    ['Übungsblatt: Teil 2!', false, 'übungsblatt-teil-2-.html'],
  ])('%s (answers: %s) is saved as %s', (title, withAnswers, name) => {
    expect(worksheetFileName(title, withAnswers)).toBe(name);
  });
});

describe('exporting', () => {
  it('counts one question in the singular and saves through the native dialog in the desktop', async () => {
    fake = installFakeHostBridge({ commands: { save_export_file: () => true } });
    await exportPracticeWorksheetAsPdf({ title: 'Practice Worksheet', questions: [TWO.questions[0]!] }, true);
    expect(fake.calls).toHaveLength(1);
    const { suggestedName, contents } = fake.calls[0]!.args as { suggestedName: string; contents: string };
    expect(suggestedName).toBe('practice-worksheet-answers.html');
    expect(contents).toContain('<p class="subtitle">1 question</p>');
  });

  it('lets a failure of the save reach the caller', async () => {
    fake = installFakeHostBridge({
      commands: {
        save_export_file: () => {
          throw 'Permission denied (os error 13)';
        },
      },
    });
    await expect(exportPracticeWorksheetAsPdf(TWO, false)).rejects.toBe('Permission denied (os error 13)');
  });
});
