// The printable worksheet of a dialogue: every turn with its saved words underlined, the
// translations, and a glossary of the learner's words in it. Printed by the web engine in a
// browser; in the desktop windows saved through the native save dialog.
import type { Dialogue, DialogueTurn } from '../../foundation/resources/dialogues/dialogues';
import { escapeHtml, printOrKeepHtmlDocument } from '../../foundation/documents/html-document';
import { drawableSpans, worksheetFileName, type SavedItem } from './dialogue-model';

export interface WorksheetLabels {
  heading: string;
  words: string;
  footnote: string;
}

const PRODUCT = 'Korvel';
const DOMAIN = 'korvel.app';

const STYLE = `@page { margin: 16mm 18mm; }
body { margin: 0; font-family: 'Courier New', Courier, monospace; color: #555659; background: #fff; font-size: 12pt; line-height: 1.5; }
.mast { display: flex; align-items: baseline; gap: 10px; font-size: 9pt; letter-spacing: 3px; text-transform: uppercase; }
.mast .sp, .end .sp { flex-grow: 1; }
.rule { height: 2px; background: #46584e; margin-top: 7px; }
h1 { margin: 20px 0 6px; font-size: 19pt; font-weight: normal; color: #24262a; letter-spacing: 0.3px; }
.meta { font-size: 8pt; letter-spacing: 2px; text-transform: uppercase; color: rgba(36,38,42,0.68); }
.t { display: flex; gap: 14px; margin-top: 13px; page-break-inside: avoid; }
.who { width: 76px; flex-shrink: 0; font-size: 8pt; letter-spacing: 2px; text-transform: uppercase; color: rgba(36,38,42,0.68); text-align: right; padding-top: 3px; }
.said { flex-grow: 1; border-left: 1px solid rgba(36,38,42,0.2); padding-left: 14px; }
.line { color: #24262a; }
.tr { margin-top: 3px; font-size: 10pt; font-style: italic; color: rgba(36,38,42,0.68); }
.w { text-decoration: underline; text-decoration-thickness: 1px; }
.p { text-decoration: underline; text-decoration-style: double; }
.foot { margin-top: 24px; padding-top: 14px; border-top: 1px solid rgba(36,38,42,0.2); }
.lbl { font-size: 8pt; letter-spacing: 3px; text-transform: uppercase; color: rgba(36,38,42,0.68); }
.g { display: flex; gap: 11px; margin-top: 8px; page-break-inside: avoid; }
.g .n { width: 14px; flex-shrink: 0; color: #46584e; font-size: 9pt; }
.g .hw { width: 160px; flex-shrink: 0; color: #24262a; }
.g .mn { flex-grow: 1; font-size: 11pt; }
.end { margin-top: 20px; padding-top: 12px; border-top: 1px solid rgba(36,38,42,0.2); display: flex; gap: 10px; font-size: 8pt; letter-spacing: 1.5px; color: rgba(36,38,42,0.68); }`;

function markedLine(turn: DialogueTurn): string {
  let html = '';
  let at = 0;
  for (const span of drawableSpans(turn.text, turn.spans)) {
    html += escapeHtml(turn.text.slice(at, span.start));
    const kind = span.kind === 'phrase' ? 'p' : 'w';
    html += `<span class="${kind}">${escapeHtml(turn.text.slice(span.start, span.end))}</span>`;
    at = span.end;
  }
  return html + escapeHtml(turn.text.slice(at));
}

export function buildDialogueWorksheet(
  dialogue: Dialogue,
  glossary: readonly SavedItem[],
  labels: WorksheetLabels,
): string {
  const turns = dialogue.turns
    .map(
      (turn) =>
        `<div class="t"><div class="who">${escapeHtml(turn.speakerLabel)}</div><div class="said">` +
        `<div class="line">${markedLine(turn)}</div><div class="tr">${escapeHtml(turn.translation ?? '')}</div></div></div>`,
    )
    .join('\n');
  const foot =
    glossary.length === 0
      ? ''
      : `<div class="foot"><div class="lbl">${escapeHtml(labels.words)}</div>\n` +
        glossary
          .map(
            (item, at) =>
              `<div class="g"><span class="n">${at + 1}</span>` +
              `<span class="hw ${item.kind === 'phrase' ? 'p' : 'w'}">${escapeHtml(item.surface)}</span><span class="mn"></span></div>`,
          )
          .join('\n') +
        '</div>';
  return `<!doctype html>
<html lang="${escapeHtml(dialogue.sourceLanguage)}">
<head><meta charset="utf-8"><title>${escapeHtml(dialogue.title)}</title><style>${STYLE}</style></head>
<body>
<div class="mast"><span>${PRODUCT}</span><span class="sp">${escapeHtml(labels.heading)}</span><span>${DOMAIN}</span></div>
<div class="rule"></div>
<h1>${escapeHtml(dialogue.title)}</h1>
<div class="meta">${escapeHtml(dialogue.targetLanguage.toUpperCase())} &middot; #${escapeHtml(dialogue.context)} &middot; ${dialogue.turnCount}</div>
${turns}
${foot}
<div class="end"><span class="sp">${escapeHtml(labels.footnote)}</span><span>${DOMAIN}</span></div>
</body>
</html>`;
}

/** Prints the worksheet, or saves it where the learner chooses; rejects when it could not be made. */
export async function exportDialogueAsPdf(
  dialogue: Dialogue,
  glossary: readonly SavedItem[],
  labels: WorksheetLabels,
): Promise<void> {
  const html = buildDialogueWorksheet(dialogue, glossary, labels);
  await printOrKeepHtmlDocument(worksheetFileName(dialogue.title), html);
}
