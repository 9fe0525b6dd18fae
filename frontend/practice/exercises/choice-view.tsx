// One question and its options; pressing an option (or its number key) answers at once.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography } from '../../foundation/design-system';
import { useTheme } from '../../foundation/theme/theme-provider';
import {
  answerTileStyle,
  Caption,
  familyRailStyle,
  questionCardStyle,
  useFeedbackAnimation,
  type TileState,
} from './exercise-styles';
import { promptOf, textOf, type ExerciseViewProps } from './exercise-view';
import { usePageKeyDown } from './keyboard';

interface Option {
  id: string;
  text: string;
}

export function ChoiceView({ item, feedback, isSubmitting, onSubmit }: ExerciseViewProps) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  const prompt = promptOf(item);
  const question = textOf(prompt.question);
  const options = (Array.isArray(prompt.options) ? prompt.options : []) as Option[];
  const [chosen, setChosen] = useState<string | null>(null);
  const disabled = feedback !== null || isSubmitting;
  const motion = useFeedbackAnimation(feedback);

  const choose = (option: Option) => {
    if (disabled) return;
    setChosen(option.id);
    onSubmit({
      submittedAnswer: { selectedOptionId: option.id },
      question,
      submittedText: option.text,
      describeCorrectAnswer: (correct) =>
        options.find((o) => o.id === correct.correctOptionId)?.text ?? correct.correctOptionId ?? '',
    });
  };

  usePageKeyDown(!disabled, (event) => {
    const number = Number.parseInt(event.key, 10);
    if (!/^[1-9]$/.test(event.key) || number > options.length) return false;
    choose(options[number - 1]!);
    return true;
  });

  const stateOf = (option: Option): TileState => {
    if (feedback) {
      if (option.id === feedback.correctAnswer?.correctOptionId) return 'correct';
      if (option.id === chosen) return feedback.isCorrect ? 'correct' : 'wrong';
      return 'idle';
    }
    return option.id === chosen ? 'selected' : 'idle';
  };

  return (
    <div>
      <section
        aria-label={t('exercise.mcq.heading')}
        style={{
          ...questionCardStyle(theme),
          ...familyRailStyle(theme, item.type),
          color: theme.colors.ink,
          ...motion,
        }}
      >
        <Caption style={{ opacity: 0.5 }}>{t('exercise.mcq.heading')}</Caption>
        <p
          style={{
            margin: '8px 0 0',
            fontSize: typography.size.title,
            lineHeight: '30px',
            fontWeight: typography.weight.bold,
          }}
        >
          {question}
        </p>
      </section>
      <div
        role="group"
        aria-label={question}
        style={{ marginTop: 32, display: 'flex', flexDirection: 'column', gap: 16 }}
      >
        {options.map((option, index) => {
          const state = stateOf(option);
          return (
            <Button
              key={option.id}
              disabled={disabled}
              aria-pressed={option.id === chosen}
              data-state={state}
              onPress={() => choose(option)}
              style={{
                ...answerTileStyle(theme, state),
                display: 'flex',
                alignItems: 'baseline',
                gap: 14,
                textAlign: 'left',
                borderRadius: 16,
                padding: 20,
                fontFamily: theme.fonts.base,
                fontSize: typography.size.body,
                color: theme.colors.ink,
                cursor: disabled ? 'default' : 'pointer',
              }}
            >
              <span
                aria-hidden
                style={{
                  fontSize: typography.size.caption,
                  opacity: 0.4,
                  fontWeight: typography.weight.black,
                }}
              >
                {index + 1}
              </span>
              <span>{option.text}</span>
            </Button>
          );
        })}
      </div>
    </div>
  );
}
