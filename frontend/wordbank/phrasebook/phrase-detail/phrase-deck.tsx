// The cards of one phrase as a stack: how to say it in front, its practice logbook and the
// other saved renderings behind. A card behind comes to the front when pressed; dragging the
// stack up or down, or turning the mouse wheel over it, goes to the next or previous card.
import { useDrag } from '@use-gesture/react';
import { animate, motion, useMotionValue } from 'motion/react';
import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { radii, typography, useTheme } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/filter-chips';
import { useTapFeedback } from '../../../foundation/design-system/interaction';
import { SPEECH_LOCALES, useSpeak, type SpeechLanguage } from '../../../foundation/design-system/speech';
import type { PhraseLog, UserPhrase } from '../../../foundation/resources/phrases/phrases-records';
import { useReducedMotion } from '../../../foundation/theme/use-reduced-motion';
import {
  cardPlacement,
  clampDrag,
  createWheelStepper,
  drawOrder,
  frontAfterDrag,
  stackHeight,
  UNMEASURED_FRONT_HEIGHT,
} from '../../word-detail/word-detail-model';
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
  const reducedMotion = useReducedMotion();
  const { speak, isSpeaking, isSupported } = useSpeak(speechLanguageOf(phrase.targetLanguage));

  const cards = phraseCards(phrase);
  const count = cards.length;
  const minFront = wide ? 260 : 210;
  const [front, setFront] = useState(count - 1);
  const [hovered, setHovered] = useState<number | null>(null);
  const [revealed, setRevealed] = useState<ReadonlySet<string>>(new Set());
  const [frontHeight, setFrontHeight] = useState(UNMEASURED_FRONT_HEIGHT);
  const dragY = useMotionValue(0);
  const chosen = selectedRendering(phrase.renderings, phrase.selectedIndex);
  const alternatives = alternativesOf(phrase);

  const frontRef = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = frontRef.current;
    if (!element) return;
    const measure = () => setFrontHeight(Math.max(element.offsetHeight || UNMEASURED_FRONT_HEIGHT, minFront));
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [front, minFront]);

  const bringToFront = (index: number) => {
    tap();
    setFront(index);
  };

  // The page must not scroll while the stack takes the wheel, so the listener is not passive.
  const stackRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = stackRef.current;
    if (!element) return;
    const stepper = createWheelStepper();
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const step = stepper.push(event.deltaX, event.deltaY, event.timeStamp || performance.now());
      if (step !== 0) setFront((current) => (current + step + count) % count);
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [count]);

  const bindDrag = useDrag(
    ({ first, last, movement: [, my], velocity: [, vy], direction: [, dy], cancel, event }) => {
      if ('button' in event && (event as PointerEvent).button > 0) {
        cancel();
        return;
      }
      const isTouch = 'pointerType' in event && (event as PointerEvent).pointerType === 'touch';
      if (first && isTouch) onDragActiveChange?.(true);
      if (!last) {
        dragY.set(clampDrag(my));
        return;
      }
      if (isTouch) onDragActiveChange?.(false);
      const next = frontAfterDrag(front, my, vy * dy, count);
      if (next !== front) bringToFront(next);
      if (reducedMotion) dragY.set(0);
      else animate(dragY, 0, { type: 'spring', stiffness: 400, damping: 20 });
    },
    { axis: 'y', threshold: 6, filterTaps: true, pointer: { buttons: 1 } },
  );

  const spokenText = (key: PhraseCardKey): string => {
    if (key === 'howToSay') return chosen?.text ?? '';
    if (key === 'alternatives') return spokenAlternatives(alternatives.map((a) => a.rendering.text));
    return '';
  };

  const formatDate = (iso: string | null | undefined, withYear: boolean) => {
    if (!iso) return '—';
    const date = new Date(iso);
    if (Number.isNaN(date.getTime())) return '—';
    return new Intl.DateTimeFormat(locale, {
      day: 'numeric',
      month: 'short',
      ...(withYear ? { year: 'numeric' } : {}),
    }).format(date);
  };

  const body = (key: PhraseCardKey, ink: string): ReactNode => {
    if (key === 'howToSay') {
      return (
        chosen && (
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
        )
      );
    }
    if (key === 'alternatives') {
      return alternatives.map(({ rendering, index }, row) => (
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
              onToggle={() =>
                setRevealed((set) => {
                  const next = new Set(set);
                  if (!next.delete(rendering.text)) next.add(rendering.text);
                  return next;
                })
              }
              color={ink}
              style={{ marginTop: 4 }}
            />
          </div>
          <button
            type="button"
            disabled={isUpdating}
            onClick={(event) => {
              event.stopPropagation();
              tap();
              onSelectRendering(index);
            }}
            style={{
              flexShrink: 0,
              padding: '5px 12px',
              borderRadius: radii.pill,
              border: `0.5px solid ${ink}`,
              background: 'none',
              color: ink,
              fontFamily: theme.fonts.base,
              fontSize: typography.size.micro,
              fontWeight: 900,
              letterSpacing: 1.2,
              opacity: isUpdating ? 0.4 : 0.7,
              cursor: isUpdating ? 'default' : 'pointer',
            }}
          >
            {upperCaseFor(t('deck.learnThis'), locale)}
          </button>
        </div>
      ));
    }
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
          <Figure label={t('deck.logNext')} value={formatDate(log?.nextDueAt, false)} />
        </div>
      </>
    );
  };

  const footer = (key: PhraseCardKey): [string, string] => {
    if (key === 'howToSay') {
      const meta = chosen
        ? [kindLabel(t, chosen.kind), registerLabel(t, chosen.register)].filter(Boolean).join(' · ')
        : '';
      return [meta, t('deck.practiceAsks')];
    }
    if (key === 'alternatives')
      return [t('deck.bothCorrect'), t('deck.savedCount', { count: phrase.renderings.length })];
    return [t('deck.logAdded'), formatDate(phrase.createdAt, true)];
  };

  const order = drawOrder(front, count);
  const height = stackHeight(frontHeight, count, minFront);
  return (
    <div data-testid="phrase-deck" data-front={cards[front]} style={{ fontFamily: theme.fonts.base }}>
      <div ref={stackRef} style={{ position: 'relative', height, touchAction: 'pan-x' }}>
        {order.map((index, n) => {
          const key = cards[index]!;
          const { fill, ink } = theme.accentAt(ACCENT[key]);
          const place = cardPlacement(n, count);
          const isFront = index === front;
          const cardStyle: CSSProperties = {
            position: 'absolute',
            top: place.top - (!isFront && hovered === index ? 10 : 0),
            left: place.inset,
            right: place.inset,
            zIndex: place.zIndex,
            minHeight: isFront ? minFront : undefined,
            height: isFront ? undefined : frontHeight,
            boxSizing: 'border-box',
            padding: '18px 20px',
            borderRadius: 20,
            backgroundColor: fill,
            color: ink,
            boxShadow: `0 5px 0 ${theme.colors.shadow}`,
            overflow: 'hidden',
            display: 'flex',
            flexDirection: 'column',
            cursor: isFront ? 'grab' : 'pointer',
            transition: reducedMotion
              ? undefined
              : 'top 220ms ease-out, left 220ms ease-out, right 220ms ease-out',
            userSelect: 'none',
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
              <button
                key={key}
                type="button"
                data-card={key}
                aria-label={t(TITLE[key])}
                onClick={() => bringToFront(index)}
                onPointerEnter={(event) => event.pointerType === 'mouse' && setHovered(index)}
                onPointerLeave={() => setHovered((h) => (h === index ? null : h))}
                style={{ ...cardStyle, border: 'none', textAlign: 'start', font: 'inherit' }}
              >
                <div style={{ opacity: 0.5, display: 'flex' }}>{title}</div>
              </button>
            );
          }
          const spoken = spokenText(key);
          const [left, right] = footer(key);
          return (
            <motion.div
              key={key}
              ref={frontRef}
              data-card={key}
              data-front=""
              {...(bindDrag() as object)}
              style={{ ...cardStyle, y: dragY, touchAction: 'none' } as never}
            >
              <div style={{ display: 'flex', alignItems: 'center', gap: 8, minHeight: 24, marginBottom: 10 }}>
                {title}
                {spoken && isSupported && (
                  <button
                    type="button"
                    aria-label={t('deck.speak')}
                    onPointerDown={(event) => {
                      event.stopPropagation();
                      tap();
                    }}
                    onClick={(event) => {
                      event.stopPropagation();
                      speak(spoken);
                    }}
                    style={{ background: 'none', border: 'none', padding: 0, cursor: 'pointer' }}
                  >
                    <Icon
                      name={isSpeaking ? 'volume-high' : 'volume-low'}
                      size={20}
                      color={isSpeaking ? theme.colors.warning : ink}
                    />
                  </button>
                )}
              </div>
              <Hairlines />
              <div style={{ marginTop: 22 }}>{body(key, ink)}</div>
              <div style={{ flex: 1, minHeight: 18 }} />
              <Hairlines />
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
            </motion.div>
          );
        })}
      </div>
    </div>
  );
}
