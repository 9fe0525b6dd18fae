// One export from the sheet: the review page goes to the print dialog, the file formats to a
// file the learner keeps.
import type { WordBankRow } from '../word-list/word-bank-row';
import {
  buildCsv,
  buildFlashCards,
  buildJson,
  buildReviewPage,
  EXPORT_FORMATS,
  exportFileName,
  type ExportFormat,
} from './export-formats';
import { keepTextFile, printHtmlDocument } from '../../foundation/documents/html-document';

const FILE_BUILDERS: Record<Exclude<ExportFormat, 'pdf'>, (rows: readonly WordBankRow[]) => string> = {
  csv: buildCsv,
  anki: buildFlashCards,
  json: buildJson,
};

/** Exports the rows in the format; fails by throwing (a cancelled save dialog is no failure). */
export async function exportAndShare(format: ExportFormat, rows: readonly WordBankRow[]): Promise<void> {
  if (format === 'pdf') {
    await printHtmlDocument(buildReviewPage(rows, new Date().toLocaleDateString()));
    return;
  }
  const { file } = EXPORT_FORMATS.find((entry) => entry.format === format)!;
  await keepTextFile(
    exportFileName(file!.extension, Date.now()),
    FILE_BUILDERS[format](rows),
    `${file!.contentType};charset=utf-8`,
  );
}
