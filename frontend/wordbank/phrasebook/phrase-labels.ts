// How phrases and their renderings are named on screen, and which rendering a phrase uses.
import type { TFunction } from 'i18next';
import type {
  PhraseKind,
  PhraseLiteralness,
  PhraseRegister,
  PhraseRendering,
} from '../../foundation/resources/phrases/phrases-records';
import { upperCaseFor } from '../word-list/word-bank-row';

type PhrasebookT = TFunction<'phrasebook'>;

export const registerLabel = (t: PhrasebookT, value: PhraseRegister) => t(`register.${value}`);
export const literalnessLabel = (t: PhrasebookT, value: PhraseLiteralness) => t(`literalness.${value}`);
export const kindLabel = (t: PhrasebookT, value: PhraseKind) => t(`kind.${value}`);

/** "SET · EVERYDAY": the kind and the register, upper-cased for the interface language. */
export function phraseMetaLine(
  t: PhrasebookT,
  kind: PhraseKind | undefined,
  register: PhraseRegister | undefined,
  locale: string,
): string {
  const parts = [kind ? kindLabel(t, kind) : '', register ? registerLabel(t, register) : ''].filter(Boolean);
  return upperCaseFor(parts.join(' · '), locale);
}

/** The rendering at `selectedIndex`, else the first, else none. */
export function selectedRendering(
  renderings: readonly PhraseRendering[],
  selectedIndex: number,
): PhraseRendering | undefined {
  return renderings[selectedIndex] ?? renderings[0];
}

/** What a card shows of a rendering: its pattern when it is a frame with one, else its text. */
export const shownText = (rendering: PhraseRendering) =>
  rendering.kind === 'frame' && rendering.frame ? rendering.frame : rendering.text;
