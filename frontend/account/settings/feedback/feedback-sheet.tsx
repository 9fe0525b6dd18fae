// The learner tells us how the program feels: a mood, a category and a message.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme, withAlpha } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { Spinner } from '../../../foundation/design-system/spinner';
import {
  useSubmitFeedbackMutation,
  type FeedbackSubmission,
} from '../../../foundation/resources/account/feedback';
import type { Theme } from '../../../foundation/theme/theme-object';
import { toCssStyle } from '../../../foundation/theme/css-style';
import { GroupHeading, Hint, SheetScroll, SheetTitle } from '../settings-parts';

type Sentiment = FeedbackSubmission['sentiment'];
type Category = FeedbackSubmission['category'];

const SENTIMENTS: readonly { key: Sentiment; icon: string; color: (theme: Theme) => string }[] = [
  { key: 'love', icon: 'face-grin-hearts', color: (theme) => theme.colors.positive },
  { key: 'good', icon: 'face-smile', color: (theme) => theme.accentAt(1).fill },
  { key: 'meh', icon: 'face-meh', color: (theme) => theme.accentAt(12).fill },
  { key: 'bad', icon: 'face-frown', color: (theme) => theme.colors.danger },
];

const CATEGORIES: readonly { key: Category; icon: string }[] = [
  { key: 'general', icon: 'comment' },
  { key: 'ui', icon: 'paintbrush' },
  { key: 'vocabulary', icon: 'book' },
  { key: 'practice', icon: 'dumbbell' },
  { key: 'performance', icon: 'gauge-high' },
  { key: 'feature', icon: 'wand-magic-sparkles' },
];

const FEEDBACK_MAX_LENGTH = 500;
const COUNTER_STRONG_FROM = 400;
export const FEEDBACK_THANKS_MS = 2600;

/** The first step still missing before the feedback can be sent, or null when it can. */
function missingStep(sentiment: Sentiment | null, category: Category | null, message: string) {
  if (!sentiment) return 'feedback.hintSentiment' as const;
  if (!category) return 'feedback.hintCategory' as const;
  if (!message.trim()) return 'feedback.hintMessage' as const;
  return null;
}

export function FeedbackSheet({ onDismiss }: { onDismiss: () => void }) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const [sentiment, setSentiment] = useState<Sentiment | null>(null);
  const [category, setCategory] = useState<Category | null>(null);
  const [message, setMessage] = useState('');
  const [sent, setSent] = useState(false);
  const submit = useSubmitFeedbackMutation();

  useEffect(() => {
    if (!sent) return;
    const timer = setTimeout(onDismiss, FEEDBACK_THANKS_MS);
    return () => clearTimeout(timer);
  }, [sent, onDismiss]);

  if (sent) {
    return (
      <SheetScroll testId="feedback-thanks" bottom={140}>
        <div
          style={{
            display: 'flex',
            flexDirection: 'column',
            alignItems: 'center',
            gap: 14,
            padding: '48px 16px',
            textAlign: 'center',
          }}
        >
          <Icon name="circle-check" size={44} color={theme.colors.positive} />
          <div style={{ fontSize: typography.size.title, fontWeight: 700 }}>Thank you!</div>
          <div style={{ fontSize: typography.size.caption, lineHeight: '20px', opacity: 0.7 }}>
            Your feedback helps us build a better experience. We read every message.
          </div>
        </div>
      </SheetScroll>
    );
  }

  const missing = missingStep(sentiment, category, message);
  const sending = submit.isPending;
  const send = () => {
    if (missing || sending || !sentiment || !category) return;
    submit.mutate({ sentiment, category, message }, { onSuccess: () => setSent(true) });
  };
  const sendAccent = theme.accentAt(3);

  return (
    <SheetScroll testId="feedback-sheet" bottom={140}>
      <SheetTitle>{t('section.feedback')}</SheetTitle>
      <GroupHeading>{t('feedback.howDoYouFeel')}</GroupHeading>
      <div role="radiogroup" aria-label={t('feedback.howDoYouFeel')} style={{ display: 'flex', gap: 8 }}>
        {SENTIMENTS.map((mood) => {
          const chosen = sentiment === mood.key;
          const color = mood.color(theme);
          return (
            <Button
              feedback
              key={mood.key}
              role="radio"
              aria-checked={chosen}
              onPress={() => setSentiment(mood.key)}
              style={{
                flex: 1,
                display: 'flex',
                flexDirection: 'column',
                alignItems: 'center',
                gap: 6,
                padding: '12px 4px',
                borderRadius: 12,
                borderStyle: 'solid',
                borderWidth: chosen ? 1 : 0.2,
                borderColor: chosen ? color : theme.colors.borderFaint,
                backgroundColor: chosen ? withAlpha(color, 0.14) : theme.colors.backgroundSunken,
                transform: chosen ? 'translateY(4px)' : undefined,
                color: chosen ? color : theme.colors.ink,
                fontFamily: theme.fonts.base,
                fontSize: typography.size.caption,
                fontWeight: chosen ? 700 : 400,
                cursor: 'pointer',
              }}
            >
              <Icon
                name={mood.icon}
                size={26}
                color={chosen ? color : theme.colors.ink}
                style={{ opacity: chosen ? 1 : 0.3 }}
              />
              <span style={{ opacity: chosen ? 1 : 0.45 }}>{t(`feedback.sentiment.${mood.key}`)}</span>
            </Button>
          );
        })}
      </div>
      <GroupHeading>{t('feedback.category')}</GroupHeading>
      <div
        role="radiogroup"
        aria-label={t('feedback.category')}
        style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}
      >
        {CATEGORIES.map((entry) => {
          const chosen = category === entry.key;
          return (
            <Button
              variant="chip"
              feedback
              key={entry.key}
              role="radio"
              aria-checked={chosen}
              onPress={() => setCategory(entry.key)}
              style={{
                borderRadius: 10,
                fontWeight: chosen ? 700 : 400,
                ...toCssStyle(chosen ? theme.cardSurface(3) : theme.cardSurface(0, true)),
                ...(chosen ? {} : { backgroundColor: theme.colors.backgroundSunken }),
              }}
            >
              <Icon
                name={entry.icon}
                size={12}
                color={theme.colors.ink}
                style={{ opacity: chosen ? 0.9 : 0.4 }}
              />
              <span style={{ opacity: chosen ? 1 : 0.55 }}>{t(`feedback.categories.${entry.key}`)}</span>
            </Button>
          );
        })}
      </div>
      <GroupHeading>
        <label htmlFor="feedback-message">{t('feedback.yourMessage')}</label>
      </GroupHeading>
      <textarea
        id="feedback-message"
        value={message}
        maxLength={FEEDBACK_MAX_LENGTH}
        placeholder={t('feedback.placeholder')}
        onChange={(event) => setMessage(event.target.value.slice(0, FEEDBACK_MAX_LENGTH))}
        style={{
          width: '100%',
          boxSizing: 'border-box',
          minHeight: 110,
          padding: 12,
          borderRadius: 12,
          border: `0.5px solid ${theme.colors.border}`,
          backgroundColor: theme.colors.backgroundSunken,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
          fontSize: typography.size.label,
          resize: 'vertical',
        }}
      />
      <div
        data-testid="feedback-counter"
        style={{
          textAlign: 'right',
          fontSize: typography.size.micro,
          opacity: message.length > COUNTER_STRONG_FROM ? 0.6 : 0.2,
          margin: '4px 0 16px',
        }}
      >
        {message.length} / {FEEDBACK_MAX_LENGTH}
      </div>
      {submit.isError && (
        <Hint color={theme.colors.danger} opacity={1}>
          Couldn&apos;t send your feedback right now. Please try again.
        </Hint>
      )}
      <Button
        disabled={Boolean(missing) || sending}
        onPress={send}
        style={{
          width: '100%',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 8,
          padding: '14px 16px',
          borderRadius: 14,
          fontFamily: theme.fonts.base,
          fontSize: typography.size.label,
          fontWeight: 900,
          letterSpacing: typography.tracking.wide,
          cursor: missing || sending ? 'default' : 'pointer',
          ...(missing
            ? {
                backgroundColor: theme.colors.backgroundSunken,
                border: `0.2px solid ${theme.colors.borderFaint}`,
                color: theme.colors.ink,
                opacity: 0.45,
              }
            : {
                backgroundColor: sendAccent.fill,
                border: 0,
                color: sendAccent.ink,
                ...toCssStyle(theme.cardShadow(theme.shade(sendAccent.fill, 0.6), 4)),
              }),
        }}
      >
        {sending ? (
          <Spinner size={14} label={t('feedback.sending')} />
        ) : (
          <Icon name="paper-plane" size={14} color="currentColor" />
        )}
        {sending ? t('feedback.sending') : t('feedback.send')}
      </Button>
      {missing && (
        <div style={{ textAlign: 'center', fontSize: typography.size.caption, opacity: 0.5, marginTop: 10 }}>
          {t(missing)}
        </div>
      )}
    </SheetScroll>
  );
}
