import { beforeAll, describe, expect, it } from 'vitest';
import { exerciseTypeValues } from '../foundation/api/schema';
import { init } from '../foundation/i18n/runtime';
import type { ExerciseItem } from '../foundation/resources/practice/practice-records';
import {
  buildPromptExcerpt,
  describeAnswer,
  describeQuestion,
  getExerciseTypeTitle,
  hasUsablePrompt,
} from './exercise-types';

beforeAll(() => init());

const item = (type: string, prompt: Record<string, unknown> | undefined): ExerciseItem =>
  ({ id: 'i1', type, position: 0, prompt }) as ExerciseItem;

const choicePrompt = {
  question: 'Which word means "a flowing body of water"?',
  options: [
    { id: '1', text: 'valley' },
    { id: '2', text: 'river' },
  ],
};

describe('titles', () => {
  it.each([
    [null, 'Mixed Practice'],
    ['OddOneOut', 'Practice'],
    ['SentenceBuilder', 'Practice'],
    ['Cloze', 'Fill-in-the-Blank Practice'],
    ['Puzzle', 'Crossword Practice'],
    ['PhraseOrder', 'Put it in order'],
    ['Tomorrow', 'Practice'],
  ])('%s is titled %s', (type, title) => {
    expect(getExerciseTypeTitle(type)).toBe(title);
  });
});

describe('every type', () => {
  it('reads a missing or empty prompt without failing', () => {
    for (const type of exerciseTypeValues) {
      for (const prompt of [undefined, {}]) {
        const empty = item(type, prompt);
        expect(buildPromptExcerpt(empty)).toBeTypeOf('string');
        expect(hasUsablePrompt(empty)).toBeTypeOf('boolean');
        expect(describeQuestion(empty).questionText).toBeTypeOf('string');
        expect(describeAnswer(empty, {})).toBe('');
      }
    }
  });
});

describe('the prompt excerpt', () => {
  it('keeps 140 characters whole and cuts 141 to 139 and an ellipsis', () => {
    const exact = 'x'.repeat(140);
    expect(buildPromptExcerpt(item('Cloze', { sentence: exact }))).toBe(exact);
    expect(buildPromptExcerpt(item('Cloze', { sentence: `${exact}y` }))).toBe(`${'x'.repeat(139)}…`);
  });

  it.each([
    ['Flashcard', { definition: 'a body of water' }, 'a body of water'],
    ['Flashcard', { definition: 'a body of water', context: 'geography' }, 'a body of water — geography'],
    [
      'Matching',
      {
        instruction: 'Match them',
        pairs: [{ vocabularyId: 'v', lemma: 'river' }],
      },
      'Match them (e.g. river)',
    ],
    ['Matching', { instruction: 'Match them', pairs: [] }, 'Match them'],
    ['Puzzle', { instruction: 'Solve', clues: [{ clue: 'wet' }] }, 'Solve (e.g. wet)'],
    ['Hangman', { definition: 'a body of water', letterCount: 5 }, 'a body of water'],
    ['OddOneOut', { question: 'Which does not belong?' }, 'Which does not belong?'],
    ['MultipleChoice', {}, 'No preview available for this item.'],
    ['Cloze', undefined, 'No preview available for this item.'],
  ])('%s %j reads %s', (type, prompt, excerpt) => {
    expect(buildPromptExcerpt(item(type, prompt))).toBe(excerpt);
  });
});

describe('the prompt check', () => {
  it.each([
    ['MultipleChoice', choicePrompt, true],
    ['MultipleChoice', { options: [{ id: 1, text: 'x' }] }, false],
    ['MultipleChoice', { options: [] }, false],
    ['PhraseRecognition', { options: [{ text: 'no id' }] }, false],
    ['PhraseRecognition', choicePrompt, true],
    ['PhraseOrder', { chunks: [] }, false],
    ['PhraseOrder', { chunks: ['a', 'b'] }, true],
    ['SentenceBuilder', {}, false],
    ['Cloze', { sentence: '' }, false],
    ['WordFamily', { sentence: 'A ___ of the kind.' }, true],
    ['Matching', { pairs: [] }, false],
    ['Hangman', { letterCount: 4 }, false],
    ['LetterGrid', { question: 'Trace it' }, true],
    ['Flashcard', undefined, true],
    ['PhraseProduction', {}, true],
  ])('%s %j passes: %s', (type, prompt, passes) => {
    expect(hasUsablePrompt(item(type, prompt))).toBe(passes);
  });
});

describe('questions and answers as text', () => {
  it('reads a Flashcard without context as its definition alone', () => {
    expect(describeQuestion(item('Flashcard', { definition: 'a body of water' }))).toEqual({
      questionText: 'a body of water',
      optionsText: null,
    });
  });

  it('letters the options of every choice type', () => {
    for (const type of [
      'MultipleChoice',
      'Collocation',
      'Register',
      'OddOneOut',
      'ParaphrasePick',
      'PhraseRecognition',
    ]) {
      expect(describeQuestion(item(type, choicePrompt)).optionsText).toBe('a) valley   b) river');
    }
  });

  it('writes a LetterGrid of size 4 as four lines of four letters, and a Hangman as its slots', () => {
    const cells = 'abcdefghijklmnop'.split('');
    expect(describeQuestion(item('LetterGrid', { definition: 'd', size: 4, cells })).optionsText).toBe(
      'a b c d\ne f g h\ni j k l\nm n o p',
    );
    expect(describeQuestion(item('Hangman', { definition: 'd', letterCount: 3 })).optionsText).toBe('_ _ _');
    expect(
      describeQuestion(
        item('SynonymOppositeMatch', {
          instruction: 'Pick',
          pairs: [
            { vocabularyId: 'a', lemma: 'big', options: ['large', 'small'] },
            { vocabularyId: 'b', lemma: 'fast', options: ['quick'] },
          ],
        }),
      ),
    ).toEqual({
      questionText: 'Pick',
      optionsText: 'big (large / small)   fast (quick)',
    });
  });

  // What a worksheet prints must be enough to answer the question on paper.
  it.each([
    [
      'Matching lists the words and, in an order that tells nothing, their meanings',
      item('Matching', {
        instruction: 'Match each word with its meaning.',
        pairs: [
          { vocabularyId: '1', lemma: 'river', definition: 'a large natural stream of water' },
          { vocabularyId: '2', lemma: 'apple', definition: 'fruit with red or green skin' },
        ],
      }),
      'Match each word with its meaning.',
      'river, apple\na) a large natural stream of water\nb) fruit with red or green skin',
    ],
    [
      'WordFamily names the word whose family is asked for',
      item('WordFamily', {
        instruction: 'Complete the sentence with a word of the family of "decide".',
        sentence: 'He made a ___ quickly.',
      }),
      'Complete the sentence with a word of the family of "decide".\nHe made a ___ quickly.',
      null,
    ],
    [
      'a vanishing cue asks its question, which shows the cue',
      item('PhraseVanishingCue', {
        sourceText: 'Wie geht es dir?',
        skeleton: 'Ho_ a__ y__?',
        question: 'How do you say "Wie geht es dir?"? Ho_ a__ y__?',
      }),
      'How do you say "Wie geht es dir?"? Ho_ a__ y__?',
      null,
    ],
    [
      'a vanishing cue whose question lacks the cue prints it',
      item('PhraseVanishingCue', { sourceText: 'Bis morgen', skeleton: 'Se_ y__', question: 'Say it' }),
      'Say it',
      'Se_ y__',
    ],
    [
      'production asks its question, not the bare source text',
      item('PhraseProduction', { sourceText: 'Danke', question: 'How do you say "Danke"?' }),
      'How do you say "Danke"?',
      null,
    ],
    [
      'a slot swap gives its instruction, which names the pattern and the noun',
      item('PhraseSlotSwap', {
        sourceText: 'car',
        frame: "I can't afford sth.",
        instruction: 'Use the pattern "I can\'t afford sth." with "car".',
      }),
      'Use the pattern "I can\'t afford sth." with "car".',
      null,
    ],
    [
      'a slot swap without instruction falls back to the source text and prints the pattern',
      item('PhraseSlotSwap', { sourceText: 'car', frame: 'I would like …' }),
      'car',
      'I would like …',
    ],
  ])('%s', (_, question, questionText, optionsText) => {
    expect(describeQuestion(question)).toEqual({ questionText, optionsText });
  });

  it('reads option ids as their texts, or the id itself when the prompt lacks it', () => {
    for (const type of ['MultipleChoice', 'OddOneOut', 'PhraseRecognition']) {
      const choiceItem = item(type, choicePrompt);
      expect(describeAnswer(choiceItem, { correctOptionId: '2' })).toBe('river');
      expect(describeAnswer(choiceItem, { selectedOptionId: '1' })).toBe('valley');
      expect(describeAnswer(choiceItem, { selectedOptionId: '9' })).toBe('9');
      expect(describeAnswer(choiceItem, {})).toBe('');
    }
  });

  it('reads typed answers of every type that answers with text', () => {
    for (const type of [
      'Flashcard',
      'Cloze',
      'Hangman',
      'LetterGrid',
      'WordFamily',
      'SentenceBuilder',
      'PhraseOrder',
      'PhraseProduction',
    ]) {
      expect(
        describeAnswer(item(type, {}), {
          correctAnswer: 'river',
          answer: 'rive',
        }),
      ).toBe('river');
      expect(describeAnswer(item(type, {}), { answer: 'rive' })).toBe('rive');
    }
    expect(describeAnswer(item('Puzzle', {}), { answer: 'x' })).toBe('');
    expect(describeAnswer(item('Cloze', {}), null)).toBe('');
  });

  it('reads pairs with their lemma and an arrow, or the value alone when the prompt lacks the pair', () => {
    const matching = item('Matching', {
      pairs: [{ vocabularyId: 'v1', lemma: 'river', definition: 'water' }],
    });
    expect(
      describeAnswer(matching, {
        pairs: [
          { vocabularyId: 'v1', correctValue: 'water' },
          { vocabularyId: 'v9', correctValue: 'stone' },
        ],
      }),
    ).toBe('river → water; stone');
    expect(
      describeAnswer(matching, {
        pairs: [{ vocabularyId: 'v1', submittedValue: 'fire' }],
      }),
    ).toBe('river → fire');
    expect(describeAnswer(matching, { pairs: [] })).toBe('');
  });
});
