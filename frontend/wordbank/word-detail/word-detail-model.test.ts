import { describe, expect, it } from 'vitest';
import { PLATFORM_LABELS } from '../../foundation/capture-sources';
import {
  buildSections,
  captureNoteOf,
  chartXs,
  composePlural,
  createWheelStepper,
  drawOrder,
  cardPlacement,
  frontAfterDrag,
  metadataLine,
  phoneticBarWidth,
  reportTargetOf,
  stackHeight,
  stepPath,
  translationCaption,
  chartDateLabel,
} from './word-detail-model';

const sectionInput = {
  definition: 'a dog',
  translation: 'Hund',
  translationDefinition: '',
  sourceText: '',
  examples: [] as string[],
  synonyms: [] as string[],
  opposites: [] as string[],
};

describe('word detail texts', () => {
  it.each([
    { article: 'die', form: 'Hunde', plural: 'die Hunde' },
    { article: null, form: 'dogs', plural: 'dogs' },
    { article: 'die', form: null, plural: null },
    { article: undefined, form: '', plural: null },
  ])('plural of $article + $form is $plural', ({ article, form, plural }) => {
    expect(composePlural(article, form)).toBe(plural);
  });

  it.each([
    {
      name: 'every part, formal winning over informal',
      word: { partOfSpeech: 'noun', cefrLevel: 'B1', formal: true, informal: 'true' },
      context: 'Travel',
      line: '#travel · noun · b1 · formal',
    },
    { name: 'informal as the text "true"', word: { informal: 'true' }, context: '', line: 'informal' },
    { name: 'nothing at all', word: {}, context: '', line: '' },
    {
      name: 'a Turkish context lower-cased by Turkish rules',
      word: { language: 'tr' },
      context: 'İŞ',
      line: '#iş',
    },
  ])('metadata line with $name', ({ word, context, line }) => {
    const entry = { id: '1', language: 'en', lemma: 'x', ...word } as never;
    expect(metadataLine(entry, context, 'en')).toBe(line);
  });

  it.each([
    { translation: 'Hund', definition: 'ein Tier', caption: 'Hund \u2014 ein Tier' },
    { translation: 'Hund', definition: '', caption: 'Hund' },
    { translation: '', definition: 'ein Tier', caption: '\u2014 ein Tier' },
    { translation: '', definition: '', caption: null },
  ])('hidden caption of "$translation" / "$definition"', ({ translation, definition, caption }) => {
    expect(translationCaption(translation, definition)).toBe(caption);
  });

  const now = new Date('2026-12-13T12:00:00Z');
  it.each([
    {
      name: 'a title beats the platform; www. leaves the host',
      source: {
        sourcePlatform: 'youtube',
        sourceTitle: '  Talk  ',
        sourceHost: 'www.youtube.com',
        sourceUrl: ' https://y.test/1 ',
      },
      note: { icon: 'youtube', brand: true, label: 'Talk', link: 'https://y.test/1', date: '3 Jun 2025' },
    },
    {
      name: 'the platform name without a title',
      source: { sourcePlatform: 'netflix' },
      note: { icon: 'tv', brand: false, label: 'Netflix', link: null, date: '3 Jun 2025' },
    },
    {
      name: '"other" is no platform; the host is the label',
      source: { sourcePlatform: 'other', sourceHost: 'www.lemonde.fr' },
      note: { icon: 'globe', brand: false, label: 'lemonde.fr', link: null, date: '3 Jun 2025' },
    },
    {
      name: 'nothing but the date: saved in the app',
      source: {},
      note: { icon: 'bookmark', brand: false, label: null, link: null, date: '3 Jun 2025' },
    },
  ])('capture note: $name', ({ source, note }) => {
    expect(
      captureNoteOf({ createdAt: '2025-06-03T10:00:00Z', ...source }, PLATFORM_LABELS, 'en-GB', now),
    ).toEqual(note);
  });

  it('shows the year of a word saved in an earlier year only; no date and nothing else is no note', () => {
    expect(captureNoteOf({ createdAt: '2026-06-03T10:00:00Z' }, PLATFORM_LABELS, 'en-GB', now)?.date).toBe(
      '3 Jun',
    );
    expect(captureNoteOf({ createdAt: 'not a date' }, PLATFORM_LABELS, 'en-GB', now)).toBeNull();
  });

  it('reports the shared entry with an upper-cased level, or a dash', () => {
    const entry = {
      id: 'uv-1',
      vocabularyId: 'v-9',
      createdAt: '',
      vocabulary: { id: 'v-9', language: 'en', lemma: 'dog', cefrLevel: 'a2' as const, ipa: 'dɒɡ' },
    };
    expect(reportTargetOf(entry)).toEqual({
      targetType: 'vocabulary',
      targetId: 'v-9',
      word: 'dog',
      pronunciation: 'dɒɡ',
      level: 'A2',
    });
    expect(reportTargetOf({ ...entry, vocabulary: { id: 'v-9', language: 'en', lemma: '' } })).toMatchObject({
      word: '',
      pronunciation: '',
      level: '\u2014',
    });
  });

  it.each([
    { phonetic: 'hʊ', width: 24 },
    { phonetic: '  ˈrɪvərbænk ', width: 70 },
    { phonetic: '', width: 24 },
  ])('the phonetic bar of "$phonetic" is $width px', ({ phonetic, width }) => {
    expect(phoneticBarWidth(phonetic)).toBe(width);
  });
});

describe('sections', () => {
  it('titles, bodies and copy texts of the five cards', () => {
    const cards = buildSections({
      ...sectionInput,
      sourceText: 'Der Hund schläft.',
      examples: ['One dog.', 'Two dogs.'],
      synonyms: ['hound', 'pup'],
      opposites: ['cat'],
      translationDefinition: 'ein Tier',
    });
    expect(
      cards.map((card) => [card.key, card.reportIssue, card.titleKey, card.body, card.copyText]),
    ).toEqual([
      ['sourceText', 'other', 'detail.section.sourceText', '"Der Hund schläft."', 'Der Hund schläft.'],
      ['synonyms', 'synonyms', 'detail.section.synonymsOpposites', 'hound • pup', 'hound • pup\n≠ cat'],
      [
        'examples',
        'example',
        'detail.section.examples',
        '"One dog."\n\n"Two dogs."',
        'One dog.\n\nTwo dogs.',
      ],
      ['logbook', null, 'detail.section.logbook', '', null],
      ['definition', 'definition', 'detail.section.definition', '"a dog"', 'a dog\nHund\nein Tier'],
    ]);
    expect(cards[1]!.rows).toEqual([
      { mark: '≈', text: 'hound • pup' },
      { mark: '≠', text: 'cat' },
    ]);
  });

  it('opposites without synonyms: the joint title, only the ≠ row; empty lists show "-" and copy nothing', () => {
    const [source, synonyms, examples] = buildSections({ ...sectionInput, opposites: ['cat', 'mouse'] });
    expect(synonyms!.titleKey).toBe('detail.section.synonymsOpposites');
    expect(synonyms!.rows).toEqual([{ mark: '≠', text: 'cat • mouse' }]);
    expect(synonyms!.copyText).toBe('≠ cat • mouse');
    expect([source!.body, source!.copyText, examples!.body, examples!.copyText]).toEqual([
      '-',
      null,
      '-',
      null,
    ]);
  });
});

describe('the card stack', () => {
  it.each([
    { front: 4, order: [0, 1, 2, 3, 4] },
    { front: 0, order: [1, 2, 3, 4, 0] },
    { front: 2, order: [3, 4, 0, 1, 2] },
  ])('draws the cards behind front $front from the farthest', ({ front, order }) => {
    expect(drawOrder(front)).toEqual(order);
  });

  it('places the cards and sizes the stack', () => {
    expect([0, 3, 4].map((n) => cardPlacement(n))).toEqual([
      { top: 10, inset: 28, zIndex: 1 },
      { top: 166, inset: 7, zIndex: 4 },
      { top: 218, inset: 0, zIndex: 100 },
    ]);
    expect(stackHeight(100)).toBe(10 + 208 + 210 + 20);
    expect(stackHeight(400)).toBe(10 + 208 + 400 + 20);
  });

  it('works the same for a stack of fewer cards', () => {
    expect(drawOrder(0, 3)).toEqual([1, 2, 0]);
    expect(drawOrder(1, 2)).toEqual([0, 1]);
    expect([0, 1].map((n) => cardPlacement(n, 2))).toEqual([
      { top: 10, inset: 7, zIndex: 1 },
      { top: 62, inset: 0, zIndex: 100 },
    ]);
    expect(stackHeight(100, 3, 260)).toBe(10 + 104 + 260 + 20);
    expect(frontAfterDrag(2, -21, 0, 3)).toBe(0);
    expect(frontAfterDrag(0, 21, 0, 3)).toBe(2);
  });

  it.each([
    { movement: 21, velocity: 0, front: 3 },
    { movement: 5, velocity: 0.4, front: 3 },
    { movement: -21, velocity: 0, front: 0 },
    { movement: -2, velocity: -0.36, front: 0 },
    { movement: 20, velocity: 0.35, front: 4 },
  ])(
    'a drag of $movement px at $velocity ends with card $front in front of card 4',
    ({ movement, velocity, front }) => {
      expect(frontAfterDrag(4, movement, velocity)).toBe(front);
    },
  );

  it('sums wheel steps: 30 then 30 moves once, a step within 350 ms is ignored, a turn restarts the sum', () => {
    const wheel = createWheelStepper();
    expect([wheel.push(0, 30, 0), wheel.push(0, 30, 10)]).toEqual([0, 1]);
    expect(wheel.push(0, 100, 300)).toBe(0);
    expect([wheel.push(0, 40, 400), wheel.push(0, -40, 410), wheel.push(-70, 10, 420)]).toEqual([0, 0, -1]);
  });
});

describe('the logbook chart', () => {
  it('puts one review at 22, a review and the next due time at 22 and the plot width', () => {
    expect(chartXs(1, false, 300)).toEqual([22]);
    expect(chartXs(1, true, 300)).toEqual([22, 288]);
    expect(chartXs(3, false, 40)).toEqual([22, 42, 62]);
  });

  it('steps across, then to the box; a single point draws no line', () => {
    expect(
      stepPath([
        { x: 22, y: 102 },
        { x: 100, y: 80 },
        { x: 180, y: 102 },
      ]),
    ).toBe('M 22 102 H 100 V 80 H 180 V 102');
    expect(stepPath([{ x: 22, y: 102 }])).toBe('');
  });

  it('labels the first and last dates with their month, the others with the day, bad dates with nothing', () => {
    const at = (day: number) => `2026-06-${String(day).padStart(2, '0')}T12:00:00`;
    expect([chartDateLabel(at(3), 0, 3), chartDateLabel(at(9), 1, 3), chartDateLabel(at(20), 2, 3)]).toEqual([
      '3 Jun',
      '9',
      '20 Jun',
    ]);
    expect(chartDateLabel('soon', 0, 1)).toBe('');
  });
});
