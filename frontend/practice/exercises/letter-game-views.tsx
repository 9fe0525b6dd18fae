// The two letter games: guess the word letter by letter before the figure is complete, and
// trace the word through a grid of letters. Both take the physical keyboard.
import { useEffect, useMemo, useRef, useState, type CSSProperties, type PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography, useThemeLayout } from '../../foundation/design-system';
import { useTheme } from '../../foundation/theme/theme-provider';
import {
  answerTileStyle,
  Caption,
  FeedbackPanel,
  questionCardStyle,
  useFeedbackAnimation,
} from './exercise-styles';
import { correctText, promptOf, textOf, type ExerciseViewProps } from './exercise-view';
import { useLetterKeyDown, useTileFlash } from './keyboard';
import {
  attemptLimitOf,
  cellForLetter,
  gridSizeOf,
  hangmanKeyboard,
  hintedLetters,
  keyboardRows,
  pressCell,
  cellAtPoint,
  dragOnto,
  wordLettersOf,
  wrongGuessLimitOf,
} from './letter-game-rules';

const titleText: CSSProperties = {
  margin: '8px 0 0',
  fontSize: typography.size.title,
  lineHeight: '30px',
  fontWeight: typography.weight.bold,
};

/** The word to find, from the item's answer key. */
const wordOf = (item: ExerciseViewProps['item']) => textOf(item.answerKey?.correctAnswer).toLowerCase();

/** The gallows and one part of the figure per wrong guess. */
function Gallows({ wrong }: { wrong: number }) {
  const theme = useTheme();
  const bar = (style: CSSProperties, opacity = 1): CSSProperties => ({
    position: 'absolute',
    backgroundColor: theme.colors.ink,
    borderRadius: 2,
    opacity,
    ...style,
  });
  const parts: CSSProperties[] = [
    bar({ left: 52, top: 82, width: 3, height: 30, transform: 'rotate(22deg)' }),
    bar({ left: 72, top: 82, width: 3, height: 30, transform: 'rotate(-22deg)' }),
    bar({ left: 62.5, top: 44, width: 3, height: 40 }),
    {
      position: 'absolute',
      left: 51,
      top: 18,
      width: 26,
      height: 26,
      boxSizing: 'border-box',
      borderRadius: '50%',
      border: `3px solid ${theme.colors.ink}`,
    },
  ];
  return (
    <div style={{ height: 132, display: 'flex', justifyContent: 'center', marginTop: 12 }}>
      <div data-testid="gallows" data-wrong={wrong} style={{ position: 'relative', width: 110, height: 132 }}>
        <div style={bar({ left: 0, bottom: 0, width: 70, height: 3 }, 0.4)} />
        <div style={bar({ left: 12, top: 0, width: 3, height: 128 }, 0.4)} />
        <div style={bar({ left: 12, top: 0, width: 52, height: 3 }, 0.4)} />
        <div style={bar({ left: 62, top: 0, width: 3, height: 18 }, 0.4)} />
        {parts.slice(0, wrong).map((style, index) => (
          <div key={index} style={style} />
        ))}
      </div>
    </div>
  );
}

export function HangmanView({
  item,
  feedback,
  isSubmitting,
  onSubmit,
  onLivesChange,
  hintCount,
}: ExerciseViewProps) {
  const { t, i18n } = useTranslation('practices');
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const prompt = promptOf(item);
  const definition = textOf(prompt.definition) || textOf(prompt.sentence) || textOf(prompt.question);
  const word = wordOf(item);
  const letters = useMemo(() => wordLettersOf(word), [word]);
  const keys = hangmanKeyboard(word, definition, i18n.language);
  const limit = wrongGuessLimitOf(prompt.wrongGuessLimit);
  const [guessed, setGuessed] = useState<string[]>([]);
  const wrong = guessed.filter((letter) => !letters.includes(letter)).length;
  const livesLeft = Math.max(limit - wrong, 0);
  const solved = letters.length > 0 && letters.every((letter) => guessed.includes(letter));
  const hanged = wrong >= limit;
  const disabled = feedback !== null || isSubmitting;
  const over = disabled || solved || hanged;
  const motion = useFeedbackAnimation(feedback);
  const { flash, flashed } = useTileFlash<string>();

  useEffect(() => {
    onLivesChange(livesLeft, limit);
  }, [livesLeft, limit, onLivesChange]);

  // Hints reveal letters as if guessed; they never finish the word or cost a life. Only a new
  // hint reveals more, so the count last seen is kept and compared while rendering.
  const [hintsSeen, setHintsSeen] = useState(0);
  if (hintCount !== hintsSeen) {
    setHintsSeen(hintCount);
    const added = hintCount > 0 && !over ? hintedLetters(word, guessed, hintCount) : [];
    if (added.length > 0) setGuessed([...guessed, ...added]);
  }

  const submitted = useRef(false);
  useEffect(() => {
    if (submitted.current || disabled || !(solved || hanged)) return;
    submitted.current = true;
    onSubmit({
      submittedAnswer: { answer: solved ? word : '' },
      question: definition,
      submittedText: solved ? word : t('exercise.hangman.hanged'),
      describeCorrectAnswer: correctText,
    });
  }, [definition, disabled, hanged, onSubmit, solved, t, word]);

  const guess = (letter: string) => {
    if (over || guessed.includes(letter)) return;
    setGuessed((previous) => (previous.includes(letter) ? previous : [...previous, letter]));
  };
  useLetterKeyDown({
    enabled: !over,
    onLetter: (letter) => {
      if (!keys.includes(letter)) return;
      flash(letter);
      guess(letter);
    },
  });

  const roundOver = feedback !== null || hanged;
  return (
    <section
      aria-label={t('exercise.hangman.guessTheWord')}
      style={{ ...questionCardStyle(theme), color: theme.colors.ink, ...motion }}
    >
      <Caption>{t('exercise.hangman.guessTheWord')}</Caption>
      <p style={titleText}>{definition}</p>
      <Gallows wrong={Math.min(wrong, 4)} />
      <div
        data-testid="hangman-slots"
        style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'center', gap: 8, marginTop: 16 }}
      >
        {letters.map((letter, index) => {
          const known = guessed.includes(letter);
          const shown = known || roundOver;
          return (
            <span
              key={index}
              data-letter={shown ? letter : ''}
              style={{
                minWidth: isTablet ? 34 : 26,
                textAlign: 'center',
                borderBottom: `1.5px solid ${theme.colors.inkFaint}`,
                fontSize: isTablet ? 30 : typography.size.title,
                fontWeight: typography.weight.bold,
                lineHeight: 1.3,
                color: shown && !known ? theme.colors.danger : theme.colors.ink,
              }}
            >
              {shown ? letter : '\u00a0'}
            </span>
          );
        })}
      </div>
      <p
        data-testid="hangman-guesses-left"
        style={{
          textAlign: 'center',
          fontSize: typography.size.micro,
          color: livesLeft <= 1 ? theme.colors.danger : theme.colors.ink,
          opacity: livesLeft <= 1 ? 1 : 0.45,
          margin: '12px 0',
        }}
      >
        {livesLeft === 1
          ? t('exercise.hangman.guessesLeftOne', { count: livesLeft })
          : t('exercise.hangman.guessesLeftOther', { count: livesLeft })}
      </p>
      <div
        role="group"
        aria-label={t('exercise.hangman.guessTheWord')}
        style={{ display: 'flex', flexDirection: 'column', gap: 8 }}
      >
        {keyboardRows(keys).map((row, rowIndex) => (
          <div key={rowIndex} style={{ display: 'flex', justifyContent: 'center', gap: 8 }}>
            {row.map((letter) => {
              const isGuessed = guessed.includes(letter);
              const state = isGuessed ? (letters.includes(letter) ? 'correct' : 'wrong') : 'idle';
              return (
                <Button
                  key={letter}
                  data-key={letter}
                  data-state={state}
                  disabled={isGuessed || over}
                  onPress={() => guess(letter)}
                  style={{
                    ...answerTileStyle(theme, state, false),
                    minWidth: isTablet ? 48 : 38,
                    padding: '8px 0',
                    borderRadius: 12,
                    fontFamily: theme.fonts.base,
                    fontSize: isTablet ? 20 : typography.size.body,
                    fontWeight: typography.weight.bold,
                    color: theme.colors.ink,
                    opacity: isGuessed ? 0.4 : 1,
                    transform: flashed === letter ? 'scale(0.9)' : undefined,
                    cursor: isGuessed || over ? 'default' : 'pointer',
                  }}
                >
                  {letter}
                </Button>
              );
            })}
          </div>
        ))}
      </div>
      {feedback && (
        <FeedbackPanel
          feedback={feedback}
          correctCaption={t('exercise.hangman.correct')}
          answerCaption={t('exercise.hangman.answer')}
        />
      )}
    </section>
  );
}

const BOARD = 268;
const GAP = 4;
const CELL_BUTTON = 44;

export function LetterGridView({ item, feedback, isSubmitting, onSubmit, onLivesChange }: ExerciseViewProps) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  const prompt = promptOf(item);
  const definition = textOf(prompt.definition) || textOf(prompt.sentence) || textOf(prompt.question);
  const size = gridSizeOf(prompt.size);
  const cells = Array.isArray(prompt.cells) ? prompt.cells.map(String) : [];
  const word = wordOf(item);
  const wordLength = Array.from(word).length;
  const limit = attemptLimitOf(prompt.attemptLimit);
  const [path, setPath] = useState<number[]>([]);
  const [failed, setFailed] = useState<number[][]>([]);
  const triesLeft = Math.max(limit - failed.length, 0);
  const disabled = feedback !== null || isSubmitting;
  const motion = useFeedbackAnimation(feedback);
  const { flash, flashed } = useTileFlash<number>();
  const cell = (BOARD - GAP * (size - 1)) / size;
  const centre = (index: number) => ({
    x: (index % size) * (cell + GAP) + cell / 2,
    y: Math.floor(index / size) * (cell + GAP) + cell / 2,
  });
  const traced = path.map((index) => cells[index] ?? '').join('');

  useEffect(() => {
    onLivesChange(triesLeft, limit);
  }, [triesLeft, limit, onLivesChange]);

  const send = (text: string) =>
    onSubmit({
      submittedAnswer: { answer: text },
      question: definition,
      submittedText: text || t('runner.noAnswer'),
      describeCorrectAnswer: correctText,
    });

  // The path as the latest press left it (every change goes through `follow`): a drag presses
  // several cells before the next render.
  const pathRef = useRef<number[]>([]);
  const press = (index: number) => {
    if (disabled) return;
    follow(pressCell(pathRef.current, index, size));
  };
  // A drag starts on a cell and runs through the cells next to each other. A press that does
  // not move is the button's own click.
  const dragStart = useRef<number | undefined>(undefined);
  const dragged = useRef(false);
  const cellUnder = (event: PointerEvent<HTMLDivElement>) => {
    const board = event.currentTarget.getBoundingClientRect();
    return cellAtPoint(event.clientX - board.left, event.clientY - board.top, size, BOARD, GAP, CELL_BUTTON);
  };
  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    dragStart.current = disabled ? undefined : cellUnder(event);
    dragged.current = false;
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const start = dragStart.current;
    const index = cellUnder(event);
    if (disabled || start === undefined || index === undefined || index === start) return;
    if (pathRef.current.length >= wordLength) return;
    if (!dragged.current) {
      dragged.current = true;
      // A drag from the end of the path goes on with it; from any other cell it presses it first.
      if (pathRef.current[pathRef.current.length - 1] !== start) press(start);
    }
    const next = dragOnto(pathRef.current, index, size);
    if (next) follow(next);
  };
  const endDrag = () => {
    dragStart.current = undefined;
  };
  const follow = (next: number[]) => {
    pathRef.current = next;
    setPath(next);
    if (next.length !== wordLength) return;
    const text = next.map((at) => cells[at] ?? '').join('');
    if (text.toLowerCase() === word) {
      send(text);
      return;
    }
    // A wrong trace is cleared at once (its cells stay marked), so the next press starts a
    // new path instead of growing one that can no longer be evaluated.
    const attempts = [...failed, next];
    setFailed(attempts);
    pathRef.current = [];
    setPath([]);
    if (attempts.length >= limit) send(text);
  };

  useLetterKeyDown({
    enabled: !disabled,
    onLetter: (letter) => {
      const index = cellForLetter(cells, path, letter, size);
      if (index === undefined) return;
      flash(index);
      press(index);
    },
    onBackspace: () => {
      const last = path[path.length - 1];
      if (last === undefined) return;
      flash(last);
      press(last);
    },
  });

  const latestFailure = failed[failed.length - 1] ?? [];
  const correct = feedback?.isCorrect === true;
  const lineColour = correct ? theme.colors.positive : theme.colors.warning;
  const fillOf = (index: number) => {
    const inPath = path.includes(index);
    if (correct && inPath) return theme.colors.positive;
    if (latestFailure.includes(index) && !inPath) return theme.colors.danger;
    if (inPath) return theme.colors.warning;
    return null;
  };

  return (
    <section
      aria-label={t('exercise.letterGrid.traceTheWord')}
      style={{ ...questionCardStyle(theme), color: theme.colors.ink, ...motion }}
    >
      <Caption>{t('exercise.letterGrid.traceTheWord')}</Caption>
      <p style={titleText}>{definition}</p>
      <div style={{ display: 'flex', justifyContent: 'center', marginTop: 20 }}>
        <div
          data-testid="letter-grid"
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={endDrag}
          onPointerCancel={endDrag}
          onPointerLeave={endDrag}
          style={{ position: 'relative', width: BOARD, height: BOARD, touchAction: 'none' }}
        >
          <svg aria-hidden width={BOARD} height={BOARD} style={{ position: 'absolute', inset: 0 }}>
            {path.slice(1).map((to, at) => {
              const a = centre(path[at]!);
              const b = centre(to);
              return (
                <line
                  key={at}
                  x1={a.x}
                  y1={a.y}
                  x2={b.x}
                  y2={b.y}
                  stroke={lineColour}
                  strokeWidth={3}
                  strokeLinecap="round"
                />
              );
            })}
          </svg>
          {cells.map((letter, index) => {
            const { x, y } = centre(index);
            const fill = fillOf(index);
            return (
              <Button
                key={index}
                data-cell={index}
                data-in-path={path.includes(index)}
                aria-label={`${letter} ${index + 1}`}
                disabled={disabled}
                onPress={() => {
                  if (dragged.current) dragged.current = false;
                  else press(index);
                }}
                style={{
                  position: 'absolute',
                  left: x - CELL_BUTTON / 2,
                  top: y - CELL_BUTTON / 2,
                  width: CELL_BUTTON,
                  height: CELL_BUTTON,
                  borderRadius: '50%',
                  backgroundColor: fill ?? theme.colors.background,
                  border: fill ? 'none' : `0.6px solid ${theme.colors.inkFaint}`,
                  color: fill ? theme.inkOn(fill) : theme.colors.ink,
                  fontFamily: theme.fonts.base,
                  fontSize: typography.size.title,
                  fontWeight: typography.weight.bold,
                  transform: flashed === index ? 'scale(0.88)' : undefined,
                  cursor: disabled ? 'default' : 'pointer',
                }}
              >
                {letter}
              </Button>
            );
          })}
        </div>
      </div>
      <div data-testid="letter-grid-trace" style={{ minHeight: 24, textAlign: 'center', marginTop: 12 }}>
        {path.length > 0 ? (
          <span style={{ opacity: 0.8, fontWeight: typography.weight.bold }}>{traced}</span>
        ) : (
          <span style={{ opacity: 0.35 }}>
            {Number(prompt.letterCount) === 1
              ? t('exercise.letterGrid.letterCountOne', { count: 1 })
              : t('exercise.letterGrid.letterCountOther', {
                  count: Number(prompt.letterCount) || wordLength,
                })}
          </span>
        )}
      </div>
      {!disabled && (
        <p
          data-testid="letter-grid-tries"
          style={{
            textAlign: 'center',
            margin: '6px 0 0',
            fontSize: typography.size.micro,
            color: triesLeft <= 1 ? theme.colors.danger : theme.colors.ink,
          }}
        >
          {triesLeft === 1
            ? t('exercise.letterGrid.attemptsLeftOne', { count: 1 })
            : t('exercise.letterGrid.attemptsLeftOther', { count: triesLeft })}
        </p>
      )}
      {feedback && (
        <FeedbackPanel
          feedback={feedback}
          correctCaption={t('exercise.letterGrid.correct')}
          answerCaption={t('exercise.letterGrid.answer')}
        />
      )}
    </section>
  );
}
