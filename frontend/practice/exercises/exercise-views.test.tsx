import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { createRef, type ComponentType } from 'react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import type { AttemptResult, ExerciseItem } from '../../foundation/resources/practice/practice-records';
import { ChoiceView } from './choice-view';
import type { ExerciseViewProps, Submission } from './exercise-view';
import { HangmanView, LetterGridView } from './letter-game-views';
import { MatchingView } from './matching-view';
import { ChunkOrderView, SynonymMatchView } from './pick-and-order-views';
import { ClozeView, FlashcardView } from './typed-answer-views';

function itemOf(
  type: ExerciseItem['type'],
  prompt: Record<string, unknown>,
  correctAnswer?: string,
): ExerciseItem {
  return {
    id: `item-${type}`,
    type,
    position: 0,
    prompt,
    ...(correctAnswer ? { answerKey: { correctAnswer } } : {}),
  };
}

/** Renders a view the way the runner does; gives the spies and a way to hand it a grading. */
function show(
  View: ComponentType<ExerciseViewProps>,
  item: ExerciseItem,
  overrides: Partial<ExerciseViewProps> = {},
) {
  const submissions: Submission[] = [];
  const props: ExerciseViewProps = {
    item,
    feedback: null,
    isSubmitting: false,
    onSubmit: (submission) => submissions.push(submission),
    checkRef: createRef<(() => void) | null>() as ExerciseViewProps['checkRef'],
    onCanCheckChange: vi.fn(),
    onLivesChange: vi.fn(),
    hintCount: 0,
    ...overrides,
  };
  const tree = (extra: Partial<ExerciseViewProps>) => (
    <I18nextProvider i18n={i18n}>
      <View {...props} {...extra} />
    </I18nextProvider>
  );
  const view = render(tree({}));
  return {
    props,
    submissions,
    rerender: (extra: Partial<ExerciseViewProps>) => view.rerender(tree(extra)),
    lastCanCheck: () => (props.onCanCheckChange as ReturnType<typeof vi.fn>).mock.lastCall?.[0],
    lastLives: () => (props.onLivesChange as ReturnType<typeof vi.fn>).mock.lastCall,
  };
}

const key = (key: string) => fireEvent.keyDown(window, { key });

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('typed answers', () => {
  it('cannot check only spaces, and sends an answer with its spaces kept', () => {
    const shown = show(FlashcardView, itemOf('Flashcard', { definition: 'a large stream' }));
    const input = screen.getByRole('textbox');
    fireEvent.change(input, { target: { value: '   ' } });
    expect(shown.lastCanCheck()).toBe(false);
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(shown.submissions).toEqual([]);

    fireEvent.change(input, { target: { value: ' river ' } });
    expect(shown.lastCanCheck()).toBe(true);
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(shown.submissions[0]).toMatchObject({
      submittedAnswer: { answer: ' river ' },
      submittedText: ' river ',
      question: 'Which word is this?',
    });
    // The runner's check control calls the same submit.
    shown.props.checkRef.current?.();
    expect(shown.submissions).toHaveLength(2);
  });

  it('draws only the first blank of a sentence as a gap', () => {
    show(ClozeView, itemOf('Cloze', { sentence: 'A ___ and a ___ too.' }));
    const sentence = screen.getByText(
      (_, element) => element?.tagName === 'P' && element.textContent?.startsWith('A ') === true,
    );
    expect(sentence.querySelectorAll('[data-blank]')).toHaveLength(1);
    expect(sentence.textContent).toBe('A  ____  and a ___ too.');
  });
});

describe('choices', () => {
  const item = itemOf('MultipleChoice', {
    question: 'Which means river?',
    options: [
      { id: 'a', text: 'a stream' },
      { id: 'b', text: 'a hill' },
    ],
  });

  it('answers with a number key and reads the right option from the grading', () => {
    const shown = show(ChoiceView, item);
    key('3');
    expect(shown.submissions).toEqual([]);
    key('2');
    expect(shown.submissions[0]).toMatchObject({
      submittedAnswer: { selectedOptionId: 'b' },
      submittedText: 'a hill',
    });
    expect(shown.submissions[0]!.describeCorrectAnswer({ correctOptionId: 'a' })).toBe('a stream');
    const graded: AttemptResult = { isCorrect: false, correctAnswer: { correctOptionId: 'a' } };
    shown.rerender({ feedback: graded });
    expect(screen.getByRole('button', { name: /a stream/ }).dataset.state).toBe('correct');
    expect(screen.getByRole('button', { name: /a hill/ }).dataset.state).toBe('wrong');
    key('1');
    expect(shown.submissions).toHaveLength(1);
  });
});

describe('memory pairs', () => {
  const item = itemOf('Matching', {
    instruction: 'Match them.',
    pairs: [
      { vocabularyId: '1', lemma: 'river', definition: 'a stream' },
      { vocabularyId: '2', lemma: 'hill', definition: 'a small mountain' },
    ],
  });
  const tile = (id: string) => document.querySelector<HTMLButtonElement>(`[data-tile="${id}"]`)!;

  it('counts moves, turns a wrong pair down after a moment, ignores a third tile meanwhile, and sends once', () => {
    vi.useFakeTimers();
    const shown = show(MatchingView, item);
    fireEvent.click(tile('1-w'));
    fireEvent.click(tile('2-w'));
    expect(screen.getByTestId('match-moves').textContent).toBe('1');
    fireEvent.click(tile('1-d'));
    expect(tile('1-d').dataset.state).toBe('idle');
    act(() => vi.advanceTimersByTime(650));
    expect(tile('1-w').dataset.state).toBe('idle');

    fireEvent.click(tile('1-w'));
    fireEvent.click(tile('1-d'));
    expect(tile('1-d').dataset.state).toBe('correct');
    expect(screen.getByTestId('match-moves').textContent).toBe('2');
    act(() => vi.advanceTimersByTime(250));
    fireEvent.click(tile('2-d'));
    fireEvent.click(tile('2-w'));
    expect(shown.submissions).toHaveLength(1);
    expect(shown.submissions[0]).toMatchObject({
      submittedAnswer: {
        pairs: [
          { vocabularyId: '1', submittedValue: 'a stream' },
          { vocabularyId: '2', submittedValue: 'a small mountain' },
        ],
      },
      submittedText: 'Matched all 2 pairs in 3 moves',
    });
    shown.rerender({ isSubmitting: true });
    shown.rerender({ isSubmitting: false });
    expect(shown.submissions).toHaveLength(1);
  });
});

describe('pick per word', () => {
  it('keeps a word’s first choice and sends the moment the last word has one', () => {
    const shown = show(
      SynonymMatchView,
      itemOf('SynonymOppositeMatch', {
        instruction: 'Pick.',
        pairs: [
          { vocabularyId: '1', lemma: 'happy', options: ['glad', 'sad'] },
          { vocabularyId: '2', lemma: 'quick', options: ['fast', 'slow'] },
        ],
      }),
    );
    fireEvent.click(screen.getByRole('button', { name: 'sad' }));
    fireEvent.click(screen.getByRole('button', { name: 'glad' }));
    expect(screen.getByRole('button', { name: 'sad' }).getAttribute('aria-pressed')).toBe('true');
    expect(shown.submissions).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'fast' }));
    expect(shown.submissions[0]).toMatchObject({
      submittedAnswer: {
        pairs: [
          { vocabularyId: '1', submittedValue: 'sad' },
          { vocabularyId: '2', submittedValue: 'fast' },
        ],
      },
      submittedText: 'happy: sad, quick: fast',
    });
    expect(
      shown.submissions[0]!.describeCorrectAnswer({
        pairs: [
          { vocabularyId: '1', correctValue: 'glad' },
          { vocabularyId: '9', correctValue: 'slow' },
        ],
      }),
    ).toBe('happy → glad, slow');
  });
});

describe('chunk order', () => {
  it('treats equal chunks as separate pieces and checks only when all are placed', () => {
    const shown = show(ChunkOrderView, itemOf('SentenceBuilder', { chunks: ['the', 'the', 'cat'] }));
    const bank = () => screen.getByTestId('chunk-bank').querySelectorAll('button');
    expect(bank()).toHaveLength(3);
    fireEvent.click(bank()[0]!);
    fireEvent.click(bank()[2]!);
    expect(shown.lastCanCheck()).toBe(false);
    fireEvent.click(bank()[1]!);
    expect(shown.lastCanCheck()).toBe(true);
    key('Enter');
    expect(shown.submissions[0]).toMatchObject({ submittedAnswer: { answer: 'the cat the' } });
  });
});

describe('letter games', () => {
  it('solves the word by keyboard, reports lives, and limits of 0 fall back to four', () => {
    const shown = show(
      HangmanView,
      itemOf('Hangman', { definition: 'not early', wrongGuessLimit: 0 }, 'late'),
    );
    expect(shown.lastLives()).toEqual([4, 4]);
    key('n');
    expect(shown.lastLives()).toEqual([3, 4]);
    key('z'); // not on the keyboard: ignored
    expect(shown.lastLives()).toEqual([3, 4]);
    for (const letter of 'late') key(letter);
    expect(shown.submissions).toHaveLength(1);
    expect(shown.submissions[0]).toMatchObject({
      submittedAnswer: { answer: 'late' },
      question: 'not early',
    });
  });

  it('sends an empty answer when the guesses run out', () => {
    const shown = show(HangmanView, itemOf('Hangman', { definition: 'ybcdef', wrongGuessLimit: 2 }, 'a'));
    key('b');
    key('c');
    expect(shown.submissions[0]).toMatchObject({
      submittedAnswer: { answer: '' },
      submittedText: 'Out of guesses',
    });
  });

  it('clears a wrong trace, counts it, and sends the trace that uses the last try', () => {
    // d o g
    // x x x
    // x x x
    const cells = ['d', 'o', 'g', 'o', 'x', 'x', 'x', 'x', 'x'];
    const shown = show(
      LetterGridView,
      itemOf('LetterGrid', { definition: 'a pet', cells, attemptLimit: 2, letterCount: 3 }, 'dog'),
    );
    expect(shown.lastLives()).toEqual([2, 2]);
    const cell = (index: number) => document.querySelector<HTMLButtonElement>(`[data-cell="${index}"]`)!;
    fireEvent.click(cell(0));
    fireEvent.click(cell(1));
    fireEvent.click(cell(4));
    expect(shown.lastLives()).toEqual([1, 2]);
    // The failed path is gone: the next press starts a new one.
    expect(document.querySelectorAll('[data-in-path="true"]')).toHaveLength(0);
    fireEvent.click(cell(0));
    expect(screen.getByTestId('letter-grid-trace').textContent).toBe('d');
    key('o');
    key('x');
    expect(shown.submissions[0]).toMatchObject({ submittedAnswer: { answer: 'dox' } });

    cleanup();
    const again = show(
      LetterGridView,
      itemOf('LetterGrid', { definition: 'a pet', cells, letterCount: 3 }, 'dog'),
    );
    for (const letter of 'dog') key(letter);
    expect(again.submissions[0]).toMatchObject({ submittedAnswer: { answer: 'dog' } });
  });

  it('traces the word with one drag of the pointer through the cells', () => {
    // d o g / o x x / x x x: the cells' centres lie 90 px apart, 43 px in from the board's edge.
    const cells = ['d', 'o', 'g', 'o', 'x', 'x', 'x', 'x', 'x'];
    const shown = show(
      LetterGridView,
      itemOf('LetterGrid', { definition: 'a pet', cells, letterCount: 3 }, 'dog'),
    );
    const board = screen.getByTestId('letter-grid');
    const at = (column: number, row: number) => ({
      clientX: 43 + column * 90,
      clientY: 43 + row * 90,
      buttons: 1,
    });
    fireEvent.pointerDown(board, at(0, 0));
    // Between the buttons nothing is picked; a cell not next to the end is passed over.
    fireEvent.pointerMove(board, { clientX: 88, clientY: 88, buttons: 1 });
    fireEvent.pointerMove(board, at(2, 2));
    fireEvent.pointerMove(board, at(1, 0));
    expect(screen.getByTestId('letter-grid-trace').textContent).toBe('do');
    fireEvent.pointerMove(board, at(2, 0));
    fireEvent.pointerUp(board, at(2, 0));
    expect(shown.submissions[0]).toMatchObject({ submittedAnswer: { answer: 'dog' } });
  });
});
