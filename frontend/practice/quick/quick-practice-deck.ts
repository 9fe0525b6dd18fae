// The quick-practice deck: today's words that have a definition, oldest first.
import type { TodayVocabularyItem } from '../../foundation/resources/words/words-records';

export type QuickCard = Pick<
  TodayVocabularyItem,
  'id' | 'lemma' | 'definition' | 'ipa' | 'cefrLevel' | 'sourceText' | 'examples'
>;

/** Today's words come newest first; the deck plays them in the order they were saved. */
export function buildQuickDeck(today: readonly TodayVocabularyItem[]): QuickCard[] {
  return today.filter((word) => Boolean(word.definition?.trim())).reverse();
}

/** The extra panels a revealed card offers: its source text and its examples, when it has them. */
export function panelsOf(card: QuickCard): ('source' | 'examples')[] {
  const panels: ('source' | 'examples')[] = [];
  if (card.sourceText?.trim()) panels.push('source');
  if ((card.examples ?? []).length > 0) panels.push('examples');
  return panels;
}
