// What the phrase detail derives from a phrase and its log: the cards of its stack, the
// alternatives, the text each card reads aloud, the review bars and the size of the head.
import { typography } from '../../../foundation/design-system';
import type { PhraseRendering, UserPhrase } from '../../../foundation/resources/phrases/phrases-records';
import { selectedRendering } from '../phrase-labels';

export type PhraseCardKey = 'alternatives' | 'logbook' | 'howToSay';

export interface Alternative {
  rendering: PhraseRendering;
  /** Its position among the phrase's renderings. */
  index: number;
}

/** Every rendering but the one in use, with its position. */
export function alternativesOf(phrase: Pick<UserPhrase, 'renderings' | 'selectedIndex'>): Alternative[] {
  return phrase.renderings
    .map((rendering, index) => ({ rendering, index }))
    .filter(({ index }) => index !== phrase.selectedIndex);
}

/** The cards of the stack, farthest first; the last one starts in front. */
export function phraseCards(phrase: Pick<UserPhrase, 'renderings' | 'selectedIndex'>): PhraseCardKey[] {
  return [
    ...(alternativesOf(phrase).length > 0 ? (['alternatives'] as const) : []),
    'logbook',
    ...(selectedRendering(phrase.renderings, phrase.selectedIndex) ? (['howToSay'] as const) : []),
  ];
}

/** The alternatives read aloud: each text without its closing marks, joined by ". ". */
export function spokenAlternatives(texts: readonly string[]): string {
  return texts
    .map((text) => text.trim().replace(/[.!?]+$/u, ''))
    .filter(Boolean)
    .join('. ');
}

export interface StripReview {
  isCorrect: boolean;
  leitnerBox: number;
  stability?: number | null;
}

const STRIP_HEIGHT = 56;
const LOWEST = 0.16;
const MISS_CAP = 0.34;

/** The bar heights in px: by stability (else the box) against the tallest; a miss stays low. */
export function reviewBarHeights(reviews: readonly StripReview[]): number[] {
  const valueOf = (review: StripReview) => review.stability ?? review.leitnerBox;
  const tallest = Math.max(0, ...reviews.map(valueOf));
  return reviews.map((review) => {
    let share = tallest > 0 ? Math.max(valueOf(review) / tallest, LOWEST) : LOWEST;
    if (!review.isCorrect) share = Math.min(share, MISS_CAP);
    return STRIP_HEIGHT * share;
  });
}

/** The size of the source text in the head, by its length in characters. */
export function headerFontSize(text: string, wide: boolean): number {
  const length = Array.from(text).length;
  if (wide) {
    if (length <= 40) return 44;
    return length <= 90 ? typography.size.display : typography.size.heading;
  }
  if (length <= 32) return typography.size.display;
  if (length <= 72) return typography.size.heading;
  return length <= 120 ? typography.size.title : typography.size.body;
}
