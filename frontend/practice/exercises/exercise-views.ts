// Which view shows an item of each type; types without one are shown as unsupported.
import type { ComponentType } from 'react';
import type { ExerciseItem, ExerciseType } from '../../foundation/resources/practice/practice-records';
import { hasUsablePrompt } from '../exercise-types';
import { ChoiceView } from './choice-view';
import type { ExerciseViewProps } from './exercise-view';
import { HangmanView, LetterGridView } from './letter-game-views';
import { MatchingView } from './matching-view';
import { ChunkOrderView, SynonymMatchView } from './pick-and-order-views';
import { ClozeView, FlashcardView, PhraseTypingView } from './typed-answer-views';

// Every type is listed, so a new one fails to compile until it has a view or is set aside.
const VIEWS: Readonly<Record<ExerciseType, ComponentType<ExerciseViewProps> | null>> = {
  Flashcard: FlashcardView,
  Cloze: ClozeView,
  WordFamily: ClozeView,
  PhraseVanishingCue: PhraseTypingView,
  PhraseProduction: PhraseTypingView,
  PhraseSlotSwap: PhraseTypingView,
  MultipleChoice: ChoiceView,
  Collocation: ChoiceView,
  Register: ChoiceView,
  OddOneOut: ChoiceView,
  ParaphrasePick: ChoiceView,
  PhraseRecognition: ChoiceView,
  Matching: MatchingView,
  SynonymOppositeMatch: SynonymMatchView,
  SentenceBuilder: ChunkOrderView,
  PhraseOrder: ChunkOrderView,
  Hangman: HangmanView,
  LetterGrid: LetterGridView,
  // The crossword is never shown.
  Puzzle: null,
};

/** The view of an item, or null when its type has none or its prompt cannot be shown. */
export function viewOf(item: ExerciseItem): ComponentType<ExerciseViewProps> | null {
  const view = Object.hasOwn(VIEWS, item.type) ? VIEWS[item.type] : undefined;
  return view && hasUsablePrompt(item) ? view : null;
}
