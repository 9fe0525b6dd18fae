// Which words of a passage are picked: always one run of one to three adjacent tokens.
import type { SourceToken } from '../foundation/tokenizer';

export interface TokenSelection {
  /** Index of the first selected token. */
  start: number;
  /** Number of selected tokens, 0 to MAX_SELECTED_TOKENS. */
  length: number;
}

export const MAX_SELECTED_TOKENS = 3;

export const EMPTY_SELECTION: TokenSelection = Object.freeze({
  start: 0,
  length: 0,
});

export function isTokenSelected(selection: TokenSelection, token: SourceToken): boolean {
  const index = Number(token.id);
  return selection.length > 0 && index >= selection.start && index < selection.start + selection.length;
}

/** The selection after a tap on the token at `index`. */
export function nextSelection(selection: TokenSelection, index: number): TokenSelection {
  const { start, length } = selection;
  const last = start + length - 1;
  if (length === 0) return { start: index, length: 1 };
  if (length === 1 && index === start) return EMPTY_SELECTION;
  if (index === start) return { start: start + 1, length: length - 1 };
  if (index === last) return { start, length: length - 1 };
  if (length < MAX_SELECTED_TOKENS) {
    if (index === start - 1) return { start: index, length: length + 1 };
    if (index === last + 1) return { start, length: length + 1 };
  }
  return { start: index, length: 1 };
}

/** The selected tokens in order. */
export function selectedTokens(tokens: readonly SourceToken[], selection: TokenSelection): SourceToken[] {
  return tokens.filter((token) => isTokenSelected(selection, token));
}
