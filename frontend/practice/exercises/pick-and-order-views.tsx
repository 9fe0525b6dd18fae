// Two views answered by picking: one option for every word (synonyms and opposites), and the
// pieces of a sentence or phrase put in order.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography } from '../../foundation/design-system';
import { useTheme } from '../../foundation/theme/theme-provider';
import {
  answerTileStyle,
  Caption,
  pairCardStyle,
  familyRailStyle,
  FeedbackPanel,
  questionCardStyle,
  useFeedbackAnimation,
  type TileState,
} from './exercise-styles';
import {
  correctText,
  promptOf,
  promptPairsOf,
  textOf,
  type ExerciseViewProps,
  type PromptPair,
} from './exercise-view';
import { usePageKeyDown } from './keyboard';

const chipStyle = { borderRadius: 16, padding: '8px 14px', fontSize: typography.size.label } as const;

export function SynonymMatchView({ item, feedback, isSubmitting, onSubmit }: ExerciseViewProps) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  const prompt = promptOf(item);
  const instruction = textOf(prompt.instruction);
  const pairs = useMemo(() => promptPairsOf(prompt), [prompt]);
  const [choices, setChoices] = useState<Readonly<Record<string, string>>>({});
  const disabled = feedback !== null || isSubmitting;
  const answered = pairs.filter((pair) => choices[pair.vocabularyId] !== undefined).length;
  const complete = pairs.length > 0 && answered === pairs.length;

  const submitted = useRef(false);
  useEffect(() => {
    if (!complete || disabled || submitted.current) return;
    submitted.current = true;
    const lemmaOf = (id: string) => pairs.find((pair) => pair.vocabularyId === id)?.lemma;
    onSubmit({
      submittedAnswer: {
        pairs: pairs.map((pair) => ({
          vocabularyId: pair.vocabularyId,
          submittedValue: choices[pair.vocabularyId]!,
        })),
      },
      question: instruction,
      submittedText: pairs.map((pair) => `${pair.lemma}: ${choices[pair.vocabularyId]}`).join(', '),
      describeCorrectAnswer: (correct) =>
        (correct.pairs ?? [])
          .map((pair) => {
            const lemma = lemmaOf(pair.vocabularyId);
            return lemma !== undefined ? `${lemma} → ${pair.correctValue}` : pair.correctValue;
          })
          .join(', '),
    });
  }, [choices, complete, disabled, instruction, onSubmit, pairs]);

  const correctOf = (id: string) =>
    feedback?.correctAnswer?.pairs?.find((pair) => pair.vocabularyId === id)?.correctValue;
  const stateOf = (pair: PromptPair, option: string): TileState => {
    const chosen = choices[pair.vocabularyId] === option;
    if (feedback) {
      if (option === correctOf(pair.vocabularyId)) return 'correct';
      if (chosen) return 'wrong';
      return 'idle';
    }
    return chosen ? 'selected' : 'idle';
  };

  return (
    <div style={{ color: theme.colors.ink }}>
      <section aria-label={instruction} style={{ ...pairCardStyle(theme), marginBottom: 20 }}>
        <p style={{ margin: 0, fontWeight: typography.weight.bold }}>{instruction}</p>
        <Caption style={{ marginTop: 8 }}>
          {t('exercise.synonymMatch.answeredCount', { selected: answered, total: pairs.length })}
        </Caption>
      </section>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
        {pairs.map((pair) => (
          <section key={pair.vocabularyId} aria-label={pair.lemma} style={pairCardStyle(theme)}>
            <p
              style={{
                margin: '0 0 12px',
                fontSize: typography.size.title,
                fontWeight: typography.weight.bold,
              }}
            >
              {pair.lemma}
            </p>
            <div role="group" aria-label={pair.lemma} style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}>
              {pair.options.map((option) => {
                const state = stateOf(pair, option);
                const locked = disabled || choices[pair.vocabularyId] !== undefined;
                return (
                  <Button
                    key={option}
                    data-state={state}
                    aria-pressed={choices[pair.vocabularyId] === option}
                    disabled={locked}
                    onPress={() => setChoices((previous) => ({ ...previous, [pair.vocabularyId]: option }))}
                    style={{
                      ...answerTileStyle(theme, state, false),
                      ...chipStyle,
                      fontFamily: theme.fonts.base,
                      color: theme.colors.ink,
                      cursor: locked ? 'default' : 'pointer',
                    }}
                  >
                    {option}
                  </Button>
                );
              })}
            </div>
          </section>
        ))}
      </div>
      {!complete && !disabled && (
        <p
          style={{
            marginTop: 16,
            fontSize: typography.size.micro,
            opacity: 0.35,
            textAlign: 'center',
            letterSpacing: 1,
          }}
        >
          {t('exercise.synonymMatch.pickOneHint')}
        </p>
      )}
    </div>
  );
}

export function ChunkOrderView({
  item,
  feedback,
  isSubmitting,
  onSubmit,
  checkRef,
  onCanCheckChange,
}: ExerciseViewProps) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  const prompt = promptOf(item);
  const chunks = useMemo(
    () => (Array.isArray(prompt.chunks) ? prompt.chunks.map(String) : []),
    [prompt.chunks],
  );
  const sourceText = textOf(prompt.sourceText);
  const [placed, setPlaced] = useState<number[]>([]);
  const disabled = feedback !== null || isSubmitting;
  const canCheck = !disabled && chunks.length > 0 && placed.length === chunks.length;
  const motion = useFeedbackAnimation(feedback);

  useEffect(() => {
    onCanCheckChange(canCheck);
  }, [canCheck, onCanCheckChange]);
  const sentence = placed.map((index) => chunks[index]).join(' ');
  const submit = () => {
    if (!canCheck) return;
    onSubmit({
      submittedAnswer: { answer: sentence },
      question: t('exercise.sentenceBuilder.title'),
      submittedText: sentence || t('runner.noAnswer'),
      describeCorrectAnswer: correctText,
    });
  };
  useEffect(() => {
    checkRef.current = submit;
  });

  // Enter checks and Backspace takes back the last piece, unless a piece has the focus.
  usePageKeyDown(!disabled, (event) => {
    if (event.target instanceof HTMLButtonElement) return false;
    if (event.key === 'Enter') {
      submit();
      return true;
    }
    if (event.key === 'Backspace' && placed.length > 0) {
      setPlaced((previous) => previous.slice(0, -1));
      return true;
    }
    return false;
  });

  const edge = feedback
    ? feedback.isCorrect
      ? theme.colors.positive
      : theme.colors.danger
    : theme.colors.inkFaint;
  const chip = {
    ...chipStyle,
    border: `0.5px solid ${theme.colors.inkFaint}`,
    fontFamily: theme.fonts.base,
    color: theme.colors.ink,
  };

  return (
    <section
      aria-label={t('exercise.sentenceBuilder.title')}
      style={{
        ...questionCardStyle(theme),
        ...familyRailStyle(theme, item.type),
        color: theme.colors.ink,
        ...motion,
      }}
    >
      <Caption>{t('exercise.sentenceBuilder.title')}</Caption>
      {sourceText && (
        <p
          style={{
            margin: '8px 0 0',
            fontSize: typography.size.title,
            lineHeight: '30px',
            fontWeight: typography.weight.bold,
          }}
        >
          {sourceText}
        </p>
      )}
      <div
        data-testid="chunk-answer"
        style={{
          marginTop: 18,
          minHeight: 96,
          boxSizing: 'border-box',
          borderRadius: 16,
          padding: 12,
          backgroundColor: theme.colors.backgroundSunken,
          border: `0.6px solid ${edge}`,
          display: 'flex',
          flexWrap: 'wrap',
          alignContent: 'flex-start',
          gap: 4,
        }}
      >
        {placed.length === 0 ? (
          <span style={{ color: theme.colors.inkFaint }}>{t('exercise.sentenceBuilder.hint')}</span>
        ) : (
          placed.map((index, at) => (
            <Button
              key={index}
              disabled={disabled}
              onPress={() => setPlaced((previous) => previous.filter((_, position) => position !== at))}
              style={{
                ...chip,
                backgroundColor: theme.colors.backgroundSunken,
                cursor: disabled ? 'default' : 'pointer',
              }}
            >
              {chunks[index]}
            </Button>
          ))
        )}
      </div>
      <div
        role="group"
        data-testid="chunk-bank"
        style={{ marginTop: 18, display: 'flex', flexWrap: 'wrap', gap: 8 }}
      >
        {chunks.map((text, index) => {
          const used = placed.includes(index);
          return (
            <Button
              key={index}
              disabled={disabled || used}
              onPress={() => setPlaced((previous) => [...previous, index])}
              style={{
                ...chip,
                backgroundColor: theme.colors.background,
                opacity: used ? 0.25 : 1,
                cursor: disabled || used ? 'default' : 'pointer',
              }}
            >
              {text}
            </Button>
          );
        })}
      </div>
      {placed.length > 0 && !feedback && (
        <Button
          onPress={() => setPlaced([])}
          disabled={disabled}
          style={{
            marginTop: 14,
            fontFamily: theme.fonts.base,
            fontWeight: typography.weight.black,
            letterSpacing: typography.tracking.wider,
            color: theme.colors.ink,
            opacity: 0.6,
          }}
        >
          {t('exercise.sentenceBuilder.clear')}
        </Button>
      )}
      {feedback && (
        <FeedbackPanel
          feedback={feedback}
          correctCaption={t('exercise.sentenceBuilder.correct')}
          answerCaption={t('exercise.sentenceBuilder.answer')}
        />
      )}
    </section>
  );
}
