import { describe, expect, it } from 'vitest';
import { typography } from '../../../foundation/design-system';
import type { PhraseRendering } from '../../../foundation/resources/phrases/phrases-records';
import { selectedRendering } from '../phrase-labels';
import {
  alternativesOf,
  headerFontSize,
  phraseCards,
  reviewBarHeights,
  spokenAlternatives,
} from './phrase-detail-model';

const rendering = (text: string): PhraseRendering => ({
  text,
  kind: 'fixed',
  register: 'neutral',
  literalness: 'natural_paraphrase',
});

describe('the stack of a phrase', () => {
  it('has the alternatives card only once there is a second rendering', () => {
    expect(phraseCards({ renderings: [rendering('Hallo')], selectedIndex: 0 })).toEqual([
      'logbook',
      'howToSay',
    ]);
    expect(phraseCards({ renderings: [rendering('Hallo'), rendering('Servus')], selectedIndex: 0 })).toEqual([
      'alternatives',
      'logbook',
      'howToSay',
    ]);
  });

  it('puts the former choice among the alternatives when another is chosen', () => {
    const renderings = [rendering('Hallo'), rendering('Servus'), rendering('Grüß Gott')];
    expect(alternativesOf({ renderings, selectedIndex: 1 }).map((a) => [a.index, a.rendering.text])).toEqual([
      [0, 'Hallo'],
      [2, 'Grüß Gott'],
    ]);
    // A position the phrase does not have falls back to the first rendering.
    expect(selectedRendering(renderings, 7)?.text).toBe('Hallo');
    expect(selectedRendering([], 0)).toBeUndefined();
  });

  it('reads the alternatives without their closing marks', () => {
    expect(spokenAlternatives(['Hallo!', ' Servus. ', '?', 'Na?!'])).toBe('Hallo. Servus. Na');
  });
});

describe('the review strip', () => {
  it.each([
    {
      name: 'by box when no review has a stability; a miss in box 5 stays at 34 %',
      reviews: [
        { isCorrect: true, leitnerBox: 5 },
        { isCorrect: false, leitnerBox: 5 },
        { isCorrect: true, leitnerBox: 0 },
      ],
      heights: [56, 56 * 0.34, 56 * 0.16],
    },
    {
      name: 'by stability where there is one',
      reviews: [
        { isCorrect: true, leitnerBox: 1, stability: 10 },
        { isCorrect: true, leitnerBox: 5, stability: 5 },
      ],
      heights: [56, 28],
    },
    {
      name: 'at the lowest when everything is 0',
      reviews: [{ isCorrect: true, leitnerBox: 0 }],
      heights: [56 * 0.16],
    },
  ])('draws bars $name', ({ reviews, heights }) => {
    expect(reviewBarHeights(reviews)).toEqual(heights.map((h) => expect.closeTo(h, 5)));
  });
});

describe('the head', () => {
  it.each([
    { length: 40, wide: true, size: 44 },
    { length: 41, wide: true, size: typography.size.display },
    { length: 91, wide: true, size: typography.size.heading },
    { length: 32, wide: false, size: typography.size.display },
    { length: 41, wide: false, size: typography.size.heading },
    { length: 100, wide: false, size: typography.size.title },
    { length: 121, wide: false, size: typography.size.body },
  ])('sizes $length characters at $size px (wide: $wide)', ({ length, wide, size }) => {
    expect(headerFontSize('ä'.repeat(length), wide)).toBe(size);
  });
});
