// The worksheet of a practice session: its questions as one printable HTML page, with or
// without an answer key. Printed in a plain browser; saved as a file in the desktop windows.
import { apiClient, type ApiClient } from '../../foundation/api/api-client';
import { i18n } from '../../foundation/i18n/runtime';
import {
  fetchPracticeSession,
  fetchSessionResult,
} from '../../foundation/resources/practice/practice-queries';
import { escapeHtml, printOrKeepHtmlDocument } from '../../foundation/documents/html-document';
import { describeAnswer, describeQuestion } from '../exercise-types';

interface WorksheetQuestion {
  /** The item's 0-based position in the session. */
  position: number;
  questionText: string;
  optionsText: string | null;
  answerText: string | null;
}

export interface WorksheetData {
  title: string;
  questions: WorksheetQuestion[];
}

/** The session's questions in order and, with answers, each item's correct answer as text. */
export async function fetchPracticeWorksheetData(
  sessionId: string,
  withAnswers: boolean,
  client: ApiClient = apiClient,
): Promise<WorksheetData> {
  const session = await fetchPracticeSession(sessionId, undefined, client);
  const items = [...(session.items ?? [])].sort((a, b) => a.position - b.position);
  const correctAnswers = new Map(
    withAnswers
      ? (await fetchSessionResult(sessionId, client)).attempts.map((attempt) => [
          attempt.exerciseItemId,
          attempt.correctAnswer,
        ])
      : [],
  );
  return {
    title: i18n.t('practices:worksheet.title'),
    questions: items.map((item) => {
      const { questionText, optionsText } = describeQuestion(item);
      const answer = correctAnswers.get(item.id);
      return {
        position: item.position,
        questionText,
        optionsText,
        answerText: (withAnswers && answer && describeAnswer(item, answer)) || null,
      };
    }),
  };
}

export interface WorksheetTexts {
  questionCount: string;
  answerKey: string;
}

// Letter grids and paired options keep their line breaks on paper (pre-line).
const WORKSHEET_STYLE = [
  'body { font-family: -apple-system, Helvetica, Arial, sans-serif; color: #1a1a1a; padding: 32px; }',
  'h1 { font-size: 22px; margin-bottom: 4px; }',
  'h2 { font-size: 16px; margin: 32px 0 12px; page-break-before: always; }',
  '.subtitle { color: #666; font-size: 12px; margin-bottom: 24px; }',
  '.question { padding: 14px 0; border-bottom: 1px solid #ddd; }',
  '.prompt { font-size: 14px; margin: 0 0 6px; white-space: pre-line; }',
  '.number { font-weight: 700; margin-right: 4px; }',
  '.options { font-size: 13px; color: #444; margin: 0 0 10px; white-space: pre-line; }',
  '.answer-line { border-bottom: 1px solid #999; height: 22px; }',
  '.answer-key ol { padding-left: 20px; font-size: 13px; }',
  '.answer-key li { margin-bottom: 6px; }',
].join('\n');

function questionSection(question: WorksheetQuestion): string {
  const options = question.optionsText
    ? `<p class="options" dir="auto">${escapeHtml(question.optionsText)}</p>`
    : '';
  return (
    `<section class="question">` +
    `<p class="prompt" dir="auto"><span class="number">${question.position + 1}.</span> ${escapeHtml(question.questionText)}</p>` +
    options +
    `<div class="answer-line"></div>` +
    `</section>`
  );
}

/** The worksheet page; `texts` are the interface texts of the export's moment. */
export function buildPracticeWorksheet(
  data: WorksheetData,
  withAnswers: boolean,
  texts: WorksheetTexts,
): string {
  const answerKey = withAnswers
    ? `<section class="answer-key"><h2>${escapeHtml(texts.answerKey)}</h2><ol>` +
      data.questions
        .map((question) => `<li dir="auto">${escapeHtml(question.answerText ?? '-')}</li>`)
        .join('') +
      `</ol></section>`
    : '';
  return (
    `<html><head><meta charset="utf-8"><style>\n${WORKSHEET_STYLE}\n</style></head><body>` +
    `<h1>${escapeHtml(data.title)}</h1>` +
    `<p class="subtitle">${escapeHtml(texts.questionCount)}</p>` +
    data.questions.map(questionSection).join('') +
    answerKey +
    `</body></html>`
  );
}

/** The title with every run of other characters than letters and digits as "-", lower-cased. */
export function worksheetFileName(title: string, withAnswers: boolean): string {
  const stem = title.replace(/[^\p{L}\p{N}]+/gu, '-').toLowerCase();
  return `${stem}${withAnswers ? '-answers' : ''}.html`;
}

/** Prints the worksheet in a plain browser; in the desktop windows saves it as a file. */
export async function exportPracticeWorksheetAsPdf(data: WorksheetData, withAnswers: boolean): Promise<void> {
  const count = data.questions.length;
  const html = buildPracticeWorksheet(data, withAnswers, {
    questionCount:
      count === 1
        ? i18n.t('practices:worksheet.questionCountOne', { count })
        : i18n.t('practices:worksheet.questionCountOther', { count }),
    answerKey: i18n.t('practices:worksheet.answerKey'),
  });
  await printOrKeepHtmlDocument(worksheetFileName(data.title, withAnswers), html);
}
