// What the program knows of each exercise type, in one table: its title, the line that
// previews its prompt, whether its prompt can be shown, and how its question and answers read
// as text (worksheets and duel mistakes). The service writes and grades the items.
import type { ParseKeys } from 'i18next';
import { i18n } from '../foundation/i18n/runtime';
import type {
  CorrectAnswer,
  ExerciseItem,
  ExercisePrompt,
  ExerciseType,
  SubmittedAnswer,
} from '../foundation/resources/practice/practice-records';

type Prompt = ExercisePrompt & Record<string, unknown>;

// A type's title: its own `practices` title text, or one of the phrasebook's practice texts
// (the phrase types). A type whose title text does not exist yet fails to compile.
type TitleKey = Extract<
  ParseKeys<['practices', 'phrasebook']>,
  `practices:type.title.${ExerciseType}` | `phrasebook:practice.${string}`
>;

/** How the learner answers: typed text, an option id, one value per word, or not at all. */
type AnswerKind = 'text' | 'option' | 'pairs' | 'none';

/** The runner's controls a type gets besides its view. */
export interface RunnerControlSet {
  /** The check control submits the view's answer. */
  check: boolean;
  giveUp: boolean;
  /** Hints and lives (the letter guessing game). */
  hint: boolean;
}

interface ExerciseTypeEntry {
  /** The interface-text key of the type's title; the fallback title when absent. */
  title?: TitleKey;
  answer: AnswerKind;
  controls: RunnerControlSet;
  excerpt: (prompt: Prompt) => string | undefined;
  canShow: (prompt: Prompt) => boolean;
  question: (prompt: Prompt) => {
    questionText: string;
    optionsText: string | null;
  };
}

const EXCERPT_MAX = 140;
const EXAMPLE_JOIN = ' (e.g. ';
const EM_DASH = ' — ';

const text = (value: unknown): string | undefined =>
  typeof value === 'string' && value.length > 0 ? value : undefined;
const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const nonEmptyList = (value: unknown) => Array.isArray(value) && value.length > 0;

const definitionWithContext = (prompt: Prompt) => {
  const definition = text(prompt.definition);
  const context = text(prompt.context);
  return definition && context ? `${definition}${EM_DASH}${context}` : definition;
};
const withExample = (lead: string | undefined, example: string | undefined) =>
  lead && example ? `${lead}${EXAMPLE_JOIN}${example})` : lead;
const firstPresent = (prompt: Prompt) =>
  text(prompt.instruction) ?? text(prompt.question) ?? text(prompt.clue) ?? text(prompt.lemma);

const hasOptionsWithIds = (prompt: Prompt) =>
  nonEmptyList(prompt.options) &&
  listOf(prompt.options).every(
    (option) =>
      typeof option === 'object' && option !== null && typeof (option as { id?: unknown }).id === 'string',
  );
const hasText = (member: keyof Prompt) => (prompt: Prompt) => text(prompt[member]) !== undefined;
const hasList = (member: keyof Prompt) => (prompt: Prompt) => nonEmptyList(prompt[member]);
const always = () => true;
// The letter games need a clue to show above the board.
const hasGameClue = (prompt: Prompt) =>
  hasText('definition')(prompt) || hasText('sentence')(prompt) || hasText('question')(prompt);

const optionLetters = (prompt: Prompt) =>
  listOf(prompt.options)
    .map((option, index) => `${String.fromCharCode(97 + index)}) ${(option as { text?: string }).text ?? ''}`)
    .join('   ');

const plainQuestion = (prompt: Prompt) => ({
  questionText: text(prompt.instruction) ?? text(prompt.question) ?? '',
  optionsText: null,
});
const choiceQuestion = (prompt: Prompt) => ({
  questionText: text(prompt.question) ?? '',
  optionsText: optionLetters(prompt),
});
const sentenceQuestion = (prompt: Prompt) => ({
  questionText: text(prompt.sentence) ?? '',
  optionsText: null,
});
const chunkQuestion = (prompt: Prompt) => ({
  questionText: text(prompt.instruction) ?? text(prompt.sourceText) ?? '',
  optionsText: nonEmptyList(prompt.chunks) ? listOf(prompt.chunks).join(' / ') : null,
});
// The phrase typing types: the instruction, else the question, and the cue (the skeleton or
// the pattern) when that text does not already show it; the source text when neither is there.
const phraseQuestion = (prompt: Prompt) => {
  const questionText = text(prompt.instruction) ?? text(prompt.question) ?? text(prompt.sourceText) ?? '';
  const cues = [text(prompt.skeleton), text(prompt.frame)].filter(
    (cue): cue is string => cue !== undefined && !questionText.includes(cue),
  );
  return { questionText, optionsText: cues.length > 0 ? cues.join('\n') : null };
};

const NO_CONTROLS: RunnerControlSet = { check: false, giveUp: false, hint: false };
const TYPED: RunnerControlSet = { check: true, giveUp: true, hint: false };
const CHECK_ONLY: RunnerControlSet = { check: true, giveUp: false, hint: false };

/**
 * A whole number of at least 1 from the prompt, else the fallback: a limit or size of 0, a
 * negative one or one that is not a number would make the game unplayable.
 */
export function positiveCount(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 1 ? value : fallback;
}

const choice = (title?: TitleKey): ExerciseTypeEntry => ({
  title,
  answer: 'option',
  controls: NO_CONTROLS,
  excerpt: (prompt) => text(prompt.question),
  canShow: hasOptionsWithIds,
  question: choiceQuestion,
});
// The Part's "every other type" excerpt for the choices without a title of their own.
const untitledChoice = (): ExerciseTypeEntry => ({
  ...choice(),
  excerpt: firstPresent,
});

type PromptPair = { vocabularyId?: string; lemma?: string; options?: unknown };
const pairsOf = (prompt: Prompt) => listOf(prompt.pairs) as PromptPair[];

// The two types answered with one value per word; `describe` writes one pair of the question.
const pairs = (
  title: TitleKey,
  describe: (pair: PromptPair) => string,
  separator: string,
): ExerciseTypeEntry => ({
  title,
  answer: 'pairs',
  controls: NO_CONTROLS,
  excerpt: (prompt) => withExample(text(prompt.instruction), text(pairsOf(prompt)[0]?.lemma)),
  canShow: hasList('pairs'),
  question: (prompt) => ({
    questionText: text(prompt.instruction) ?? '',
    optionsText: pairsOf(prompt).map(describe).join(separator),
  }),
});

const EXERCISE_TYPE_TABLE: Record<ExerciseType, ExerciseTypeEntry> = {
  Flashcard: {
    title: 'practices:type.title.Flashcard',
    answer: 'text',
    controls: TYPED,
    excerpt: definitionWithContext,
    canShow: always,
    question: (prompt) => ({
      questionText: definitionWithContext(prompt) ?? '',
      optionsText: null,
    }),
  },
  Matching: {
    ...pairs('practices:type.title.Matching', (pair) => pair.lemma ?? '', ', '),
    // On paper the meanings are listed too, lettered in alphabetical order so their order does
    // not give the pairs away.
    question: (prompt) => {
      const meanings = pairsOf(prompt)
        .map((pair) => text((pair as { definition?: unknown }).definition))
        .filter((meaning): meaning is string => meaning !== undefined)
        .sort((a, b) => a.localeCompare(b));
      const lemmas = pairsOf(prompt)
        .map((pair) => pair.lemma ?? '')
        .join(', ');
      const lettered = meanings.map((meaning, index) => `${String.fromCharCode(97 + index)}) ${meaning}`);
      return {
        questionText: text(prompt.instruction) ?? '',
        optionsText: [lemmas, ...lettered].join('\n'),
      };
    },
  },
  Cloze: {
    title: 'practices:type.title.Cloze',
    answer: 'text',
    controls: TYPED,
    excerpt: (prompt) => text(prompt.sentence),
    canShow: hasText('sentence'),
    question: sentenceQuestion,
  },
  MultipleChoice: choice('practices:type.title.MultipleChoice'),
  SynonymOppositeMatch: pairs(
    'practices:type.title.SynonymOppositeMatch',
    (pair) => `${pair.lemma ?? ''} (${listOf(pair.options).join(' / ')})`,
    '   ',
  ),
  Puzzle: {
    title: 'practices:type.title.Puzzle',
    answer: 'none',
    controls: NO_CONTROLS,
    excerpt: (prompt) =>
      withExample(
        text(prompt.instruction),
        text((listOf(prompt.clues)[0] as { clue?: string } | undefined)?.clue),
      ),
    canShow: always,
    question: plainQuestion,
  },
  Hangman: {
    title: 'practices:type.title.Hangman',
    answer: 'text',
    controls: { check: false, giveUp: true, hint: true },
    excerpt: (prompt) => text(prompt.definition),
    canShow: hasGameClue,
    question: (prompt) => ({
      questionText: text(prompt.definition) ?? '',
      optionsText: Array.from({ length: Math.max(0, Number(prompt.letterCount) || 0) }, () => '_').join(' '),
    }),
  },
  LetterGrid: {
    title: 'practices:type.title.LetterGrid',
    answer: 'text',
    controls: { check: false, giveUp: true, hint: false },
    excerpt: (prompt) => text(prompt.definition),
    canShow: hasGameClue,
    question: (prompt) => {
      const size = positiveCount(prompt.size, 3);
      const cells = listOf(prompt.cells).map(String);
      const rows: string[] = [];
      for (let at = 0; at < cells.length; at += size) rows.push(cells.slice(at, at + size).join(' '));
      return {
        questionText: text(prompt.definition) ?? '',
        optionsText: rows.join('\n'),
      };
    },
  },
  Collocation: choice('practices:type.title.Collocation'),
  WordFamily: {
    title: 'practices:type.title.WordFamily',
    answer: 'text',
    controls: TYPED,
    excerpt: (prompt) => text(prompt.sentence),
    canShow: hasText('sentence'),
    // The instruction names the word whose family is asked for; without it the gap has no answer.
    question: (prompt) => ({
      questionText: [text(prompt.instruction), text(prompt.sentence)].filter(Boolean).join('\n'),
      optionsText: null,
    }),
  },
  Register: choice('practices:type.title.Register'),
  OddOneOut: untitledChoice(),
  ParaphrasePick: untitledChoice(),
  SentenceBuilder: {
    answer: 'text',
    controls: CHECK_ONLY,
    excerpt: firstPresent,
    canShow: hasList('chunks'),
    question: chunkQuestion,
  },
  PhraseRecognition: {
    ...untitledChoice(),
    title: 'phrasebook:practice.recognition',
  },
  PhraseOrder: {
    title: 'phrasebook:practice.order',
    answer: 'text',
    controls: CHECK_ONLY,
    excerpt: firstPresent,
    canShow: hasList('chunks'),
    question: chunkQuestion,
  },
  PhraseVanishingCue: {
    title: 'phrasebook:practice.vanishingCue',
    answer: 'text',
    controls: CHECK_ONLY,
    excerpt: firstPresent,
    canShow: always,
    question: phraseQuestion,
  },
  PhraseProduction: {
    title: 'phrasebook:practice.production',
    answer: 'text',
    controls: CHECK_ONLY,
    excerpt: firstPresent,
    canShow: always,
    question: phraseQuestion,
  },
  PhraseSlotSwap: {
    title: 'phrasebook:practice.slotSwap',
    answer: 'text',
    controls: CHECK_ONLY,
    excerpt: firstPresent,
    canShow: always,
    question: phraseQuestion,
  },
};

/** A type this program does not know is treated like the crossword, which it never shows. */
function entryOf(type: string | null | undefined): ExerciseTypeEntry {
  return (
    (type && (EXERCISE_TYPE_TABLE as Record<string, ExerciseTypeEntry>)[type]) || EXERCISE_TYPE_TABLE.Puzzle
  );
}

const promptOf = (item: Pick<ExerciseItem, 'prompt'>): Prompt =>
  (item.prompt && typeof item.prompt === 'object' ? item.prompt : {}) as Prompt;

/** The title of a type in the current interface language; null is a mixed session. */
export function getExerciseTypeTitle(type: string | null | undefined): string {
  if (type === null || type === undefined) return i18n.t('practices:type.title.mixed');
  const known = (EXERCISE_TYPE_TABLE as Record<string, ExerciseTypeEntry>)[type];
  return i18n.t(known?.title ?? 'practices:type.title.fallback');
}

/** One line describing an item's prompt, at most 140 characters. */
export function buildPromptExcerpt(item: Pick<ExerciseItem, 'type' | 'prompt'>): string {
  const excerpt = entryOf(item.type).excerpt(promptOf(item));
  if (!excerpt) return i18n.t('practices:exercise.promptExcerpt.noPreview');
  const characters = Array.from(excerpt);
  return characters.length > EXCERPT_MAX ? `${characters.slice(0, EXCERPT_MAX - 1).join('')}…` : excerpt;
}

/** Whether the item's prompt is complete enough for its view; others show as unsupported. */
export function hasUsablePrompt(item: Pick<ExerciseItem, 'type' | 'prompt'>): boolean {
  return entryOf(item.type).canShow(promptOf(item));
}

/** The runner's controls for an item of this type. */
export function runnerControlsOf(type: string | null | undefined): RunnerControlSet {
  return entryOf(type).controls;
}

export function describeQuestion(item: Pick<ExerciseItem, 'type' | 'prompt'>): {
  questionText: string;
  optionsText: string | null;
} {
  return entryOf(item.type).question(promptOf(item));
}

type AnswerValue = (SubmittedAnswer & CorrectAnswer) | SubmittedAnswer | CorrectAnswer | null | undefined;

/** A submitted or correct answer of the item as readable text. */
export function describeAnswer(item: Pick<ExerciseItem, 'type' | 'prompt'>, value: AnswerValue): string {
  if (!value) return '';
  const answer = value as Record<string, unknown>;
  const prompt = promptOf(item);
  switch (entryOf(item.type).answer) {
    case 'text':
      return text(answer.correctAnswer) ?? text(answer.answer) ?? '';
    case 'option': {
      const id = text(answer.correctOptionId) ?? text(answer.selectedOptionId);
      if (!id) return '';
      const option = listOf(prompt.options).find((o) => (o as { id?: unknown }).id === id) as
        { text?: string } | undefined;
      return option?.text ?? id;
    }
    case 'pairs':
      return listOf(answer.pairs)
        .map((entry) => {
          const pair = entry as {
            vocabularyId?: string;
            correctValue?: string;
            submittedValue?: string;
          };
          const shown = pair.correctValue ?? pair.submittedValue ?? '';
          const lemma = pairsOf(prompt).find((p) => p.vocabularyId === pair.vocabularyId)?.lemma;
          return lemma !== undefined ? `${lemma} → ${shown}` : shown;
        })
        .join('; ');
    default:
      return '';
  }
}
