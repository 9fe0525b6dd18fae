// The word bank's public entry: what the other subsystem folders may use from it (the word
// list, filters, detail, report, export, share, phrasebook and dialogues live in this folder,
// one sub-folder per screen group). Route files under frontend/routes/ import the screens
// directly; other folders import only from here.
export { ReportIssueSheet } from './report/report-issue-sheet';
export type { ExerciseItemReportTarget } from './report/report-model';
