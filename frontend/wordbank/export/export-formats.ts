// The four word exports, built as text: the printable review page, CSV, tab-separated flash
// cards and JSON, each from the rows exactly as the word list built them.
import type { WordBankRow } from '../word-list/word-bank-row';
import { escapeHtml } from '../../foundation/documents/html-document';

export type ExportFormat = 'pdf' | 'csv' | 'anki' | 'json';

export interface ExportFormatInfo {
  format: ExportFormat;
  icon: string;
  /** File extension and browser content type; none for the printed page. */
  file: { extension: string; contentType: string } | null;
}

/** The formats in the order the export sheet lists them. */
export const EXPORT_FORMATS: readonly ExportFormatInfo[] = [
  { format: 'pdf', icon: 'file-pdf', file: null },
  { format: 'csv', icon: 'file-csv', file: { extension: 'csv', contentType: 'text/csv' } },
  { format: 'anki', icon: 'clone', file: { extension: 'txt', contentType: 'text/plain' } },
  { format: 'json', icon: 'file-code', file: { extension: 'json', contentType: 'application/json' } },
];

/** "korvel-export-" with the time in milliseconds and the extension. */
export function exportFileName(extension: string, now: number): string {
  return `korvel-export-${now}.${extension}`;
}

// ---- CSV ------------------------------------------------------------------------------

const CSV_HEADER = 'Word,Definition,Context,CEFR Level,Example';

/**
 * One CSV field. A field that a spreadsheet would read as a formula (it begins with "=", "+",
 * "-", "@", a TAB or a CR) gets an apostrophe in front; a field holding a double quote, a comma,
 * a LF or a CR is quoted with its double quotes doubled (RFC 4180).
 */
export function csvField(text: string): string {
  const safe = /^[=+\-@\t\r]/.test(text) ? `'${text}` : text;
  return /["\n\r,]/.test(safe) ? `"${safe.replaceAll('"', '""')}"` : safe;
}

export function buildCsv(rows: readonly WordBankRow[]): string {
  const lines = rows.map((row) =>
    [row.word, row.definition, row.context, row.cefrLevel, row.example ?? ''].map(csvField).join(','),
  );
  return [CSV_HEADER, ...lines].join('\n');
}

// ---- flash cards ----------------------------------------------------------------------

// Flash-card programs read these lines as the file's settings: fields split at TABs, and
// their text taken as HTML (so a word's own "<" or "&" is escaped to stay text).
const FLASH_CARD_HEADER = ['#separator:tab', '#html:true'];

/**
 * A card field on one line: every CRLF, CR, LF and TAB becomes one space; then escaped as HTML.
 * A line that starts with "#" is a settings line or a comment to the flash-card programs, so a
 * leading "#" is written as its character reference, which the HTML fields show as "#".
 */
function cardField(text: string): string {
  const escaped = escapeHtml(text.replace(/\r\n|[\r\n\t]/g, ' '));
  return escaped.startsWith('#') ? `&#35;${escaped.slice(1)}` : escaped;
}

export function buildFlashCards(rows: readonly WordBankRow[]): string {
  const cards = rows.map((row) => {
    const back = row.example ? `${row.definition} \u2014 ${row.example}` : row.definition;
    return `${cardField(row.word)}\t${cardField(back)}`;
  });
  return [...FLASH_CARD_HEADER, ...cards].join('\n');
}

// ---- JSON -----------------------------------------------------------------------------

export function buildJson(rows: readonly WordBankRow[]): string {
  // The members in a fixed order; those without a value are left out by the serializer.
  const objects = rows.map((row) => ({
    id: row.id,
    word: row.word,
    definition: row.definition,
    pos: row.pos,
    cefrLevel: row.cefrLevel,
    context: row.context,
    formal: row.formal,
    informal: row.informal,
    emphasisSyllable: row.emphasisSyllable,
    language: row.language,
    example: row.example,
    sourcePlatform: row.sourcePlatform,
    sourceTitle: row.sourceTitle,
    sourceHost: row.sourceHost,
  }));
  return JSON.stringify(objects, null, 2);
}

// ---- printable review page ------------------------------------------------------------

// The level badge keeps its colours on paper, where backgrounds are left out by default.
const REVIEW_PAGE_STYLE = [
  'body { font-family: -apple-system, Helvetica, Arial, sans-serif; color: #1a1a1a; padding: 32px; }',
  'h1 { font-size: 22px; margin-bottom: 4px; }',
  '.subtitle { color: #666; font-size: 12px; margin-bottom: 24px; }',
  '.entry { padding: 14px 0; border-bottom: 1px solid #ddd; }',
  '.entry h2 { font-size: 16px; margin: 0 0 6px; }',
  '.level { font-size: 11px; font-weight: 700; color: #fff; background: #9E2A2B; border-radius: 4px; padding: 2px 6px; margin-left: 8px; -webkit-print-color-adjust: exact; print-color-adjust: exact; }',
  '.definition { font-size: 13px; margin: 0 0 4px; }',
  '.example { font-size: 12px; font-style: italic; color: #444; margin: 0 0 4px; }',
  '.context { font-size: 11px; text-transform: uppercase; letter-spacing: 0.5px; color: #888; margin: 0; }',
].join('\n');

function reviewEntry(row: WordBankRow): string {
  const example = row.example
    ? `<p class="example" dir="auto">\u201c${escapeHtml(row.example)}\u201d</p>`
    : '';
  return (
    `<section class="entry">` +
    `<h2 dir="auto">${escapeHtml(row.word)} <span class="level">${escapeHtml(row.cefrLevel)}</span></h2>` +
    `<p class="definition" dir="auto">${escapeHtml(row.definition)}</p>` +
    example +
    `<p class="context" dir="auto">${escapeHtml(row.context)}</p>` +
    `</section>`
  );
}

/** The review page to print; `date` is today in the engine's short date format. */
export function buildReviewPage(rows: readonly WordBankRow[], date: string): string {
  const count = `${rows.length} ${rows.length === 1 ? 'word' : 'words'}`;
  return (
    `<html><head><meta charset="utf-8"><style>\n${REVIEW_PAGE_STYLE}\n</style></head><body>` +
    `<h1>Vocabulary Review</h1>` +
    `<p class="subtitle">${escapeHtml(`${count} - Exported ${date}`)}</p>` +
    rows.map(reviewEntry).join('') +
    `</body></html>`
  );
}
