// A memory game: every word and every meaning face down; turn two up to find a pair. Once all
// pairs are found the whole set is sent once.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography } from '../../foundation/design-system';
import { useTheme } from '../../foundation/theme/theme-provider';
import { answerTileStyle, Caption, pairCardStyle } from './exercise-styles';
import { promptOf, promptPairsOf, textOf, type ExerciseViewProps } from './exercise-view';

const MATCH_CLEAR_MS = 250;
const MISMATCH_SHOW_MS = 650;

interface Tile {
  id: string;
  vocabularyId: string;
  kind: 'word' | 'meaning';
  text: string;
}

/** A uniform Fisher-Yates shuffle of a copy. */
function shuffled<T>(items: readonly T[], random: () => number = Math.random): T[] {
  const copy = [...items];
  for (let i = copy.length - 1; i > 0; i -= 1) {
    const j = Math.floor(random() * (i + 1));
    [copy[i], copy[j]] = [copy[j]!, copy[i]!];
  }
  return copy;
}

const clockText = (seconds: number) =>
  `${String(Math.floor(seconds / 60)).padStart(2, '0')}:${String(seconds % 60).padStart(2, '0')}`;

export function MatchingView({ item, feedback, isSubmitting, onSubmit }: ExerciseViewProps) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  const prompt = promptOf(item);
  const instruction = textOf(prompt.instruction);
  const pairs = useMemo(() => promptPairsOf(prompt), [prompt]);
  const [tiles] = useState<Tile[]>(() =>
    shuffled(
      pairs.flatMap((pair) => [
        {
          id: `${pair.vocabularyId}-w`,
          vocabularyId: pair.vocabularyId,
          kind: 'word' as const,
          text: pair.lemma,
        },
        {
          id: `${pair.vocabularyId}-d`,
          vocabularyId: pair.vocabularyId,
          kind: 'meaning' as const,
          text: pair.definition,
        },
      ]),
    ),
  );
  const [up, setUp] = useState<string[]>([]);
  const [matched, setMatched] = useState<ReadonlySet<string>>(new Set());
  const [mismatch, setMismatch] = useState(false);
  const [moves, setMoves] = useState(0);
  const [seconds, setSeconds] = useState(0);
  const disabled = feedback !== null || isSubmitting;
  const allMatched = pairs.length > 0 && matched.size === pairs.length;
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);

  useEffect(() => {
    if (allMatched) return;
    const clock = setInterval(() => setSeconds((value) => value + 1), 1_000);
    return () => clearInterval(clock);
  }, [allMatched]);

  const submitted = useRef(false);
  useEffect(() => {
    if (!allMatched || disabled || submitted.current) return;
    submitted.current = true;
    onSubmit({
      submittedAnswer: {
        pairs: pairs.map((pair) => ({ vocabularyId: pair.vocabularyId, submittedValue: pair.definition })),
      },
      question: instruction,
      submittedText: t('exercise.match.submittedText', { count: pairs.length, moves }),
      describeCorrectAnswer: (correct) => (correct.pairs ?? []).map((pair) => pair.correctValue).join(', '),
    });
  }, [allMatched, disabled, instruction, moves, onSubmit, pairs, t]);

  const press = (tile: Tile) => {
    if (
      mismatch ||
      allMatched ||
      disabled ||
      matched.has(tile.vocabularyId) ||
      up.includes(tile.id) ||
      up.length >= 2
    )
      return;
    const turned = [...up, tile.id];
    setUp(turned);
    if (turned.length < 2) return;
    setMoves((value) => value + 1);
    const [first, second] = turned.map((id) => tiles.find((candidate) => candidate.id === id)!);
    if (first!.vocabularyId === second!.vocabularyId && first!.kind !== second!.kind) {
      setMatched((previous) => new Set(previous).add(first!.vocabularyId));
      timers.current.push(setTimeout(() => setUp([]), MATCH_CLEAR_MS));
    } else {
      setMismatch(true);
      timers.current.push(
        setTimeout(() => {
          setUp([]);
          setMismatch(false);
        }, MISMATCH_SHOW_MS),
      );
    }
  };

  const figure = (label: string, value: string, testId: string) => (
    <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 4 }}>
      <Caption>{label}</Caption>
      <span
        data-testid={testId}
        style={{ fontSize: typography.size.title, fontWeight: typography.weight.black }}
      >
        {value}
      </span>
    </div>
  );

  return (
    <div style={{ color: theme.colors.ink }}>
      <section aria-label={instruction} style={{ ...pairCardStyle(theme), marginBottom: 20 }}>
        <p style={{ margin: '0 0 14px', fontWeight: typography.weight.bold }}>{instruction}</p>
        <div style={{ display: 'flex', justifyContent: 'space-around' }}>
          {figure(t('exercise.match.time'), clockText(seconds), 'match-time')}
          {figure(t('exercise.match.moves'), String(moves), 'match-moves')}
          {figure(t('exercise.match.matched'), `${matched.size}/${pairs.length}`, 'match-matched')}
        </div>
      </section>
      <div
        role="group"
        style={{
          display: 'grid',
          gridTemplateColumns: 'repeat(3, 31.33%)',
          justifyContent: 'space-between',
          rowGap: 12,
        }}
      >
        {tiles.map((tile) => {
          const isMatched = matched.has(tile.vocabularyId);
          const isUp = up.includes(tile.id);
          const shown = isMatched || isUp;
          const state = isMatched ? 'correct' : isUp ? 'selected' : 'idle';
          return (
            <Button
              key={tile.id}
              data-tile={tile.id}
              data-state={state}
              aria-label={
                shown
                  ? tile.text
                  : `${tile.kind === 'word' ? t('exercise.match.word') : t('exercise.match.meaning')}`
              }
              aria-pressed={shown}
              onPress={() => press(tile)}
              style={{
                ...answerTileStyle(theme, state),
                ...(shown
                  ? {
                      backgroundColor:
                        tile.kind === 'word' ? theme.colors.background : theme.colors.backgroundSunken,
                    }
                  : {}),
                minHeight: 100,
                borderRadius: 22,
                padding: 14,
                display: 'flex',
                flexDirection: 'column',
                gap: 8,
                textAlign: 'left',
                fontFamily: theme.fonts.base,
                color: theme.colors.ink,
                opacity: isMatched ? 0.85 : 1,
              }}
            >
              <Caption style={{ opacity: 0.35 }}>
                {tile.kind === 'word' ? t('exercise.match.word') : t('exercise.match.meaning')}
              </Caption>
              {shown ? (
                <span
                  style={{
                    opacity: 0.95,
                    fontSize: tile.kind === 'word' ? typography.size.body : typography.size.label,
                    fontWeight: tile.kind === 'word' ? typography.weight.bold : typography.weight.regular,
                    display: '-webkit-box',
                    WebkitBoxOrient: 'vertical',
                    WebkitLineClamp: tile.kind === 'word' ? 3 : 4,
                    overflow: 'hidden',
                  }}
                >
                  {tile.text}
                </span>
              ) : (
                <span aria-hidden style={{ opacity: 0.18, fontWeight: typography.weight.black }}>
                  •••
                </span>
              )}
            </Button>
          );
        })}
      </div>
      {allMatched && (
        <p
          role="status"
          style={{ display: 'flex', gap: 8, alignItems: 'center', justifyContent: 'center', marginTop: 20 }}
        >
          <i aria-hidden className="fa-solid fa-check" style={{ color: theme.colors.positive }} />
          {t('exercise.match.allMatched')}
        </p>
      )}
    </div>
  );
}
