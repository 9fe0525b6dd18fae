// The cards of one phrase as a stack: how to say it in front, its practice logbook and the
// other saved renderings behind. A card behind comes to the front when pressed; dragging the
// stack up or down, or turning the mouse wheel over it, goes to the next or previous card.
import { useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { useTapFeedback } from '../../../foundation/design-system/interaction';
import { SPEECH_LOCALES, useSpeak, type SpeechLanguage } from '../../../foundation/design-system/speech';
import type { PhraseLog, UserPhrase } from '../../../foundation/resources/phrases/phrases-records';
import { CardStackFrame, FrontCard, stackCardStyle, useCardStack } from '../../word-detail/card-stack';
import { upperCaseFor } from '../../word-list/word-bank-row';
import { kindLabel, registerLabel, selectedRendering } from '../phrase-labels';
import { MeaningReveal } from './meaning-reveal';
import { alternativesOf, phraseCards, spokenAlternatives, type PhraseCardKey } from './phrase-detail-model';
import { ReviewStrip } from './review-strip';

export interface PhraseDeckProps {
  phrase: UserPhrase;
  log: PhraseLog | null;
  onSelectRendering: (index: number) => void;
  onDragActiveChange?: (active: boolean) => void;
  isUpdating?: boolean;
  wide?: boolean;
}

const ACCENT: Record<PhraseCardKey, number> = { alternatives: 3, logbook: 1, howToSay: 2 };
const TITLE: Record<PhraseCardKey, 'deck.alternatives' | 'deck.logbook' | 'deck.howToSay'> = {
  alternatives: 'deck.alternatives',
  logbook: 'deck.logbook',
  howToSay: 'deck.howToSay',
};

const speechLanguageOf = (language: string): SpeechLanguage =>
  Object.hasOwn(SPEECH_LOCALES, language) ? (language as SpeechLanguage) : 'en';

function Hairlines() {
  return (
    <div aria-hidden>
      <div style={{ height: 1, backgroundColor: 'rgba(0,0,0,0.18)' }} />
      <div style={{ height: 1, backgroundColor: 'rgba(255,255,255,0.07)' }} />
    </div>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div style={{ flex: 1 }}>
      <div style={{ fontSize: typography.size.micro, fontWeight: 900, letterSpacing: 1.5, opacity: 0.6 }}>
        {label}
      </div>
      <div style={{ marginTop: 4, fontSize: typography.size.title, fontWeight: 700 }}>{value}</div>
    </div>
  );
}

function formatDate(iso: string | null | undefined, withYear: boolean, locale: string) {
  if (!iso) return '—';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '—';
  return new Intl.DateTimeFormat(locale, {
    day: 'numeric',
    month: 'short',
    ...(withYear ? { year: 'numeric' } : {}),
  }).format(date);
}

function HowToSay({ phrase, wide }: { phrase: UserPhrase; wide: boolean }) {
  const chosen = selectedRendering(phrase.renderings, phrase.selectedIndex);
  if (!chosen) return null;
  return (
    <>
      <div
        dir="auto"
        data-testid="chosen-rendering"
        style={{
          fontSize: wide ? typography.size.display : typography.size.heading,
          fontWeight: 700,
          lineHeight: 1.3,
          overflowWrap: 'anywhere',
        }}
      >
        {chosen.text}
      </div>
      {chosen.kind === 'frame' && chosen.frame && chosen.frame !== chosen.text && (
        <div dir="auto" style={{ marginTop: 14, fontSize: typography.size.body, opacity: 0.8 }}>
          {chosen.frame}
        </div>
      )}
    </>
  );
}

interface AlternativesProps {
  phrase: UserPhrase;
  ink: string;
  isUpdating: boolean;
  onSelectRendering: (index: number) => void;
  revealed: ReadonlySet<string>;
  onToggleReveal: (text: string) => void;
}

function Alternatives({
  phrase,
  ink,
  isUpdating,
  onSelectRendering,
  revealed,
  onToggleReveal,
}: AlternativesProps) {
  const { t, i18n } = useTranslation('phrasebook');
  const tap = useTapFeedback();
  return alternativesOf(phrase).map(({ rendering, index }, row) => (
    <div
      key={index}
      data-testid="alternative"
      style={{
        display: 'flex',
        alignItems: 'flex-start',
        gap: 8,
        padding: '10px 0',
        borderTop: row === 0 ? 'none' : '1px solid rgba(255,255,255,0.07)',
      }}
    >
      <span aria-hidden style={{ width: 14, opacity: 0.5 }}>
        ≈
      </span>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div dir="auto" style={{ fontSize: typography.size.body, fontWeight: 600 }}>
          {rendering.text}
        </div>
        <MeaningReveal
          text={rendering.backTranslation}
          isRevealed={revealed.has(rendering.text)}
          onToggle={() => onToggleReveal(rendering.text)}
          color={ink}
          style={{ marginTop: 4 }}
        />
      </div>
      <Button
        variant="outline"
        disabled={isUpdating}
        onPress={(event) => {
          event.stopPropagation();
          tap();
          onSelectRendering(index);
        }}
        style={{ flexShrink: 0, color: ink, opacity: isUpdating ? 0.4 : 0.7 }}
      >
        {upperCaseFor(t('deck.learnThis'), i18n.language)}
      </Button>
    </div>
  ));
}

function Logbook({ log, ink }: { log: PhraseLog | null; ink: string }) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  const reviews = log?.reviews ?? [];
  if (reviews.length === 0) {
    return (
      <p style={{ margin: 0, lineHeight: 1.5, fontSize: typography.size.label }}>{t('deck.logEmpty')}</p>
    );
  }
  return (
    <>
      <p style={{ margin: '0 0 12px', fontSize: typography.size.caption, fontWeight: 700 }}>
        {t('deck.logSummary', {
          count: reviews.length,
          misses: log?.missCount ?? 0,
          box: log?.currentBox ?? 1,
        })}
      </p>
      <ReviewStrip reviews={reviews} ink={ink} danger={theme.colors.danger} />
      <div style={{ height: 1, backgroundColor: ink, opacity: 0.2, margin: '12px 0' }} />
      <div style={{ display: 'flex' }}>
        <Figure label={t('deck.logBox')} value={String(log?.currentBox ?? 1)} />
        <Figure label={t('deck.logReviews')} value={String(reviews.length)} />
        <Figure label={t('deck.logNext')} value={formatDate(log?.nextDueAt, false, i18n.language)} />
      </div>
    </>
  );
}

/** The card's foot: what the card is on the left, a fact about it on the right. */
function CardFooter({ cardKey, phrase }: { cardKey: PhraseCardKey; phrase: UserPhrase }) {
  const { t, i18n } = useTranslation('phrasebook');
  const locale = i18n.language;
  const chosen = selectedRendering(phrase.renderings, phrase.selectedIndex);
  const [left, right] =
    cardKey === 'howToSay'
      ? [
          chosen
            ? [kindLabel(t, chosen.kind), registerLabel(t, chosen.register)].filter(Boolean).join(' · ')
            : '',
          t('deck.practiceAsks'),
        ]
      : cardKey === 'alternatives'
        ? [t('deck.bothCorrect'), t('deck.savedCount', { count: phrase.renderings.length })]
        : [t('deck.logAdded'), formatDate(phrase.createdAt, true, locale)];
  return (
    <div
      style={{
        display: 'flex',
        justifyContent: 'space-between',
        gap: 12,
        marginTop: 10,
        fontSize: typography.size.micro,
        fontWeight: 800,
        letterSpacing: 1.2,
        opacity: 0.7,
      }}
    >
      <span>{upperCaseFor(left, locale)}</span>
      <span>{upperCaseFor(right, locale)}</span>
    </div>
  );
}

export function PhraseDeck({
  phrase,
  log,
  onSelectRendering,
  onDragActiveChange,
  isUpdating = false,
  wide = false,
}: PhraseDeckProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  const locale = i18n.language;
  const tap = useTapFeedback();
  const { speak, isSpeaking, isSupported } = useSpeak(speechLanguageOf(phrase.targetLanguage));

  const cards = phraseCards(phrase);
  const count = cards.length;
  const minFront = wide ? 260 : 210;
  const [revealed, setRevealed] = useState<ReadonlySet<string>>(new Set());
  const chosen = selectedRendering(phrase.renderings, phrase.selectedIndex);
  const alternatives = alternativesOf(phrase);
  const stack = useCardStack({
    count,
    firstFront: count - 1,
    minFront,
    dragThreshold: 6,
    spring: { stiffness: 400, damping: 20 },
    reportedDrags: 'touch',
    onDragActiveChange,
    onDragMove: tap,
  });
  const { front } = stack;

  const bringToFront = (index: number) => {
    tap();
    stack.setFront(index);
  };

  const spokenText = (key: PhraseCardKey): string => {
    if (key === 'howToSay') return chosen?.text ?? '';
    if (key === 'alternatives') return spokenAlternatives(alternatives.map((a) => a.rendering.text));
    return '';
  };

  return (
    <div data-testid="phrase-deck" data-front={cards[front]} style={{ fontFamily: theme.fonts.base }}>
      <CardStackFrame stack={stack}>
        {stack.order.map((index, n) => {
          const key = cards[index]!;
          const { fill, ink } = theme.accentAt(ACCENT[key]);
          const isFront = index === front;
          const cardStyle: CSSProperties = {
            ...stackCardStyle(stack, index, n, {
              fill,
              ink,
              padding: '18px 20px',
              boxShadow: `0 5px 0 ${theme.colors.shadow}`,
            }),
            display: 'flex',
            flexDirection: 'column',
          };
          const title = (
            <span
              style={{
                flex: 1,
                fontSize: typography.size.micro,
                fontWeight: 900,
                letterSpacing: 1.5,
              }}
            >
              {upperCaseFor(t(TITLE[key]), locale)}
            </span>
          );
          if (!isFront) {
            return (
              <Button
                key={key}
                data-card={key}
                aria-label={t(TITLE[key])}
                onPress={() => bringToFront(index)}
                {...stack.hoverHandlers(index)}
                style={{ ...cardStyle, textAlign: 'start', font: 'inherit' }}
              >
                <div style={{ opacity: 0.5, display: 'flex' }}>{title}</div>
              </Button>
            );
          }
          const spoken = spokenText(key);
          return (
            <FrontCard key={key} stack={stack} data-card={key} style={cardStyle}>
              <div style={{ display: 'flex', alignItems: 'center', gap: 8, minHeight: 24, marginBottom: 10 }}>
                {title}
                {spoken && isSupported && (
                  <Button
                    ownFeedback
                    aria-label={t('deck.speak')}
                    onPointerDown={(event) => {
                      event.stopPropagation();
                      tap();
                    }}
                    onPress={(event) => {
                      event.stopPropagation();
                      speak(spoken);
                    }}
                  >
                    <Icon
                      name={isSpeaking ? 'volume-high' : 'volume-low'}
                      size={20}
                      color={isSpeaking ? theme.colors.warning : ink}
                    />
                  </Button>
                )}
              </div>
              <Hairlines />
              <div style={{ marginTop: 22 }}>
                {key === 'howToSay' && <HowToSay phrase={phrase} wide={wide} />}
                {key === 'alternatives' && (
                  <Alternatives
                    phrase={phrase}
                    ink={ink}
                    isUpdating={isUpdating}
                    onSelectRendering={onSelectRendering}
                    revealed={revealed}
                    onToggleReveal={(text) =>
                      setRevealed((set) => {
                        const next = new Set(set);
                        if (!next.delete(text)) next.add(text);
                        return next;
                      })
                    }
                  />
                )}
                {key === 'logbook' && <Logbook log={log} ink={ink} />}
              </div>
              <div style={{ flex: 1, minHeight: 18 }} />
              <Hairlines />
              <CardFooter cardKey={key} phrase={phrase} />
            </FrontCard>
          );
        })}
      </CardStackFrame>
    </div>
  );
}
