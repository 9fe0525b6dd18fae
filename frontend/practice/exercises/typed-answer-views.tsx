// The three views answered by typing: a word from its definition, the missing word of a
// sentence, and a phrase. The answer is sent exactly as typed; the service grades it.
import { useEffect, useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { typography } from '../../foundation/design-system';
import { useTheme } from '../../foundation/theme/theme-provider';
import {
  answerTileStyle,
  Caption,
  familyRailStyle,
  FeedbackPanel,
  feedbackPanelStyle,
  questionCardStyle,
  useFeedbackAnimation,
} from './exercise-styles';
import { correctText, promptOf, textOf, type ExerciseViewProps } from './exercise-view';

const BLANK = '___';

/** The typed text and the submit the runner's check control and the Enter key call. */
function useTypedAnswer(props: ExerciseViewProps, question: string) {
  const { feedback, isSubmitting, onSubmit, checkRef, onCanCheckChange } = props;
  const [typed, setTyped] = useState('');
  const disabled = feedback !== null || isSubmitting;
  const canCheck = !disabled && typed.trim() !== '';

  useEffect(() => {
    onCanCheckChange(canCheck);
  }, [canCheck, onCanCheckChange]);

  const submit = () => {
    if (!canCheck) return;
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
    onSubmit({
      submittedAnswer: { answer: typed },
      question,
      submittedText: typed,
      describeCorrectAnswer: correctText,
    });
  };
  // Assigned on every render, so the check control always calls the latest text.
  useEffect(() => {
    checkRef.current = submit;
  });

  const tileState = feedback ? (feedback.isCorrect ? 'correct' : 'wrong') : 'idle';
  return { typed, setTyped, disabled, submit, tileState } as const;
}

function inputStyle(theme: ReturnType<typeof useTheme>, tile: CSSProperties): CSSProperties {
  return {
    ...tile,
    width: '100%',
    boxSizing: 'border-box',
    marginTop: 8,
    borderRadius: 16,
    padding: '14px 16px',
    fontFamily: theme.fonts.base,
    fontSize: typography.size.body,
    color: theme.colors.ink,
    outline: 'none',
  };
}

function QuestionCard({
  children,
  style,
  label,
}: {
  children: ReactNode;
  style?: CSSProperties;
  label: string;
}) {
  const theme = useTheme();
  return (
    <section aria-label={label} style={{ ...questionCardStyle(theme), color: theme.colors.ink, ...style }}>
      {children}
    </section>
  );
}

const titleText: CSSProperties = {
  fontSize: typography.size.title,
  lineHeight: '30px',
  fontWeight: typography.weight.bold,
  margin: '8px 0 0',
};

/** A single-line answer field: Enter checks. */
function AnswerLine({
  answer,
  label,
  placeholder,
}: {
  answer: ReturnType<typeof useTypedAnswer>;
  label: string;
  placeholder: string;
}) {
  const theme = useTheme();
  return (
    <label style={{ display: 'block', marginTop: 20 }}>
      <Caption>{label}</Caption>
      <input
        autoFocus
        aria-label={label}
        value={answer.typed}
        readOnly={answer.disabled}
        placeholder={placeholder}
        autoCapitalize="off"
        autoCorrect="off"
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => answer.setTyped(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
            event.preventDefault();
            answer.submit();
          }
        }}
        style={inputStyle(theme, answerTileStyle(theme, answer.tileState, false))}
      />
    </label>
  );
}

export function FlashcardView(props: ExerciseViewProps) {
  const { t } = useTranslation('practices');
  const prompt = promptOf(props.item);
  const answer = useTypedAnswer(props, t('exercise.flashGuess.recallQuestion'));
  const motion = useFeedbackAnimation(props.feedback);
  const context = textOf(prompt.context);
  return (
    <QuestionCard style={motion} label={t('exercise.flashGuess.word')}>
      <Caption>{t('exercise.flashGuess.word')}</Caption>
      <p style={titleText}>{textOf(prompt.definition)}</p>
      {context && (
        <>
          <Caption style={{ marginTop: 16 }}>{t('exercise.flashGuess.context')}</Caption>
          <p style={{ margin: '6px 0 0', opacity: 0.8, lineHeight: '22px' }}>{context}</p>
        </>
      )}
      <AnswerLine
        answer={answer}
        label={textOf(prompt.instruction) || t('exercise.flashGuess.answerLabel')}
        placeholder={t('exercise.flashGuess.answerPlaceholder')}
      />
      {props.feedback && (
        <FeedbackPanel
          feedback={props.feedback}
          correctCaption={t('exercise.flashGuess.correct')}
          answerCaption={t('exercise.flashGuess.answer')}
        />
      )}
    </QuestionCard>
  );
}

/** The sentence with its first blank drawn as a gap; a sentence without one as it is. */
function ClozeSentence({ sentence }: { sentence: string }) {
  const at = sentence.indexOf(BLANK);
  if (at < 0) return <>{sentence}</>;
  return (
    <>
      {sentence.slice(0, at)}
      <span data-blank style={{ opacity: 0.5, fontWeight: typography.weight.black }}>
        {' ____ '}
      </span>
      {sentence.slice(at + BLANK.length)}
    </>
  );
}

export function ClozeView(props: ExerciseViewProps) {
  const { t } = useTranslation('practices');
  const prompt = promptOf(props.item);
  const sentence = textOf(prompt.sentence);
  const answer = useTypedAnswer(props, sentence);
  const motion = useFeedbackAnimation(props.feedback);
  return (
    <QuestionCard style={motion} label={t('exercise.cloze.fillInBlank')}>
      <Caption>{t('exercise.cloze.fillInBlank')}</Caption>
      <p style={titleText}>
        <ClozeSentence sentence={sentence} />
      </p>
      <AnswerLine
        answer={answer}
        label={textOf(prompt.instruction) || t('exercise.cloze.answerLabel')}
        placeholder={t('exercise.cloze.answerPlaceholder')}
      />
      {props.feedback && (
        <FeedbackPanel
          feedback={props.feedback}
          correctCaption={t('exercise.cloze.correct')}
          answerCaption={t('exercise.cloze.answer')}
        />
      )}
    </QuestionCard>
  );
}

const PHRASE_CAPTIONS = {
  PhraseVanishingCue: 'practice.vanishingCue',
  PhraseSlotSwap: 'practice.slotSwap',
  PhraseProduction: 'practice.production',
} as const;

export function PhraseTypingView(props: ExerciseViewProps) {
  const { t, i18n } = useTranslation('phrasebook');
  const theme = useTheme();
  const prompt = promptOf(props.item);
  const sourceText = textOf(prompt.sourceText);
  const skeleton = textOf(prompt.skeleton);
  const frame = textOf(prompt.frame);
  const answer = useTypedAnswer(props, sourceText);
  const motion = useFeedbackAnimation(props.feedback);
  const captionKey =
    PHRASE_CAPTIONS[props.item.type as keyof typeof PHRASE_CAPTIONS] ?? PHRASE_CAPTIONS.PhraseProduction;
  const caption = t(captionKey).toLocaleUpperCase(i18n.language);
  const right = props.feedback ? correctText(props.feedback.correctAnswer) : '';
  return (
    <QuestionCard style={{ ...familyRailStyle(theme, props.item.type), ...motion }} label={caption}>
      <Caption>{caption}</Caption>
      {sourceText && <p style={titleText}>{sourceText}</p>}
      {skeleton && <p style={{ ...titleText, letterSpacing: 1.5, opacity: 0.7 }}>{skeleton}</p>}
      {frame && (
        <>
          <Caption style={{ marginTop: 16 }}>{t('deck.pattern').toLocaleUpperCase(i18n.language)}</Caption>
          <p style={{ margin: '6px 0 0', fontWeight: typography.weight.bold, color: theme.colors.positive }}>
            {frame}
          </p>
        </>
      )}
      <label style={{ display: 'block', marginTop: 20 }}>
        <textarea
          autoFocus
          aria-label={t('practice.answerPlaceholder')}
          value={answer.typed}
          readOnly={answer.disabled}
          placeholder={t('practice.answerPlaceholder')}
          autoCapitalize="off"
          autoCorrect="off"
          spellCheck={false}
          onChange={(event) => answer.setTyped(event.target.value)}
          style={{
            ...inputStyle(theme, answerTileStyle(theme, answer.tileState, false)),
            minHeight: 48,
            lineHeight: 1.4,
            resize: 'vertical',
            verticalAlign: 'top',
          }}
        />
      </label>
      {right && (
        <div
          role="status"
          style={{
            ...feedbackPanelStyle(theme),
            color: props.feedback?.isCorrect ? theme.colors.positive : theme.colors.ink,
          }}
        >
          {right}
        </div>
      )}
    </QuestionCard>
  );
}
