// What the dialogue screens read off a dialogue: the spans that can be drawn, the saved items
// it holds, its plain text, and the playing-time estimate.
import type { Dialogue, DialogueSpan, DialogueTurn } from '../../foundation/resources/dialogues/dialogues';

/**
 * The spans that lie inside the text (0 ≤ start < end ≤ length), by start; a span that begins
 * before the previous kept one ends is left out, so no text is marked twice.
 */
export function drawableSpans(text: string, spans: readonly DialogueSpan[]): DialogueSpan[] {
  const valid = spans
    .filter((span) => Number.isInteger(span.start) && Number.isInteger(span.end))
    .filter((span) => span.start >= 0 && span.start < span.end && span.end <= text.length)
    .sort((a, b) => a.start - b.start);
  const kept: DialogueSpan[] = [];
  for (const span of valid) {
    const previous = kept[kept.length - 1];
    if (!previous || span.start >= previous.end) kept.push(span);
  }
  return kept;
}

export interface SavedItem {
  refId: string;
  kind: DialogueSpan['kind'];
  /** The words as the turn writes them. */
  surface: string;
}

/** The saved words and phrases of a dialogue in order, each once (at its first valid span). */
export function savedItems(turns: readonly DialogueTurn[]): SavedItem[] {
  const seen = new Set<string>();
  const items: SavedItem[] = [];
  for (const turn of turns) {
    for (const span of drawableSpans(turn.text, turn.spans)) {
      if (seen.has(span.refId)) continue;
      seen.add(span.refId);
      items.push({ refId: span.refId, kind: span.kind, surface: turn.text.slice(span.start, span.end) });
    }
  }
  return items;
}

/** The title, an empty line, then each turn as "speaker: text" with its translation indented below. */
export function dialogueAsPlainText(dialogue: Pick<Dialogue, 'title' | 'turns'>): string {
  const lines = [dialogue.title, ''];
  for (const turn of dialogue.turns) {
    lines.push(`${turn.speakerLabel}: ${turn.text}`);
    if (turn.translation) lines.push(`  ${turn.translation}`);
  }
  return lines.join('\n');
}

const CHARACTERS_PER_SECOND = 14;

/** Seconds the turns take to read at a rate, and those before turn `index`. */
export function playingTime(turns: readonly DialogueTurn[], index: number, rate: number) {
  const length = (list: readonly DialogueTurn[]) => list.reduce((sum, turn) => sum + turn.text.length, 0);
  return {
    totalSeconds: Math.round(length(turns) / CHARACTERS_PER_SECOND / rate),
    elapsedSeconds: Math.round(length(turns.slice(0, Math.max(0, index))) / CHARACTERS_PER_SECOND / rate),
  };
}

/** "m:ss"; negative values read as 0. */
export function formatClock(seconds: number): string {
  const whole = Math.max(0, Math.round(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

/** The file name of a dialogue's worksheet: its title with every run of other characters as "-". */
export function worksheetFileName(title: string): string {
  const base = title.replace(/[^\p{L}\p{N}]+/gu, '-').toLowerCase();
  return `${base || 'dialogue'}.html`;
}
