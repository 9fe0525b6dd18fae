// What other subsystems use of the word bank.
export { ReportIssueSheet, type ReportIssueSheetProps } from './report/report-issue-sheet';
export type { ExerciseItemReportTarget, ReportTarget, WordReportTarget } from './report/report-model';
export {
  copyToClipboard,
  createShareLink,
  shareOrCopyLink,
  sharePhraseLink,
  shareStoryImage,
  shareVocabularyLink,
  type ShareLink,
  type ShareLinkRequest,
} from './share/share-links';
