// The word bank's public entry: what the other subsystem folders may use from it (the word
// list, filters, detail, report, export, share, phrasebook and dialogues live in this folder,
// one sub-folder per screen group). Route files under frontend/routes/ import the screens
// directly; other folders import only from here.
export { ReportIssueSheet, type ReportIssueSheetProps } from './report/report-issue-sheet';
export type { ExerciseItemReportTarget, ReportTarget, WordReportTarget } from './report/report-model';
export {
  copyToClipboard,
  createShareLink,
  shareOrCopyLink,
  sharePhraseLink,
  shareStoryImage,
  showStoryImage,
  shareVocabularyLink,
  type ShareLink,
  type ShareLinkRequest,
} from './share/share-links';
export { escapeHtml, printOrKeepHtmlDocument } from './export/html-document';
