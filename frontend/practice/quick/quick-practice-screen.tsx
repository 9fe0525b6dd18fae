// Quick practice: flip cards of the words saved today, played in this window only; nothing is
// sent to the service.
import { animate, motion, useMotionValue, useTransform } from 'motion/react';
import { useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, contentColumnStyle, typography, useReducedMotion } from '../../foundation/design-system';
import { useTodayVocabulary } from '../../foundation/resources/words/words-queries';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useTheme } from '../../foundation/theme/theme-provider';
import { BackArrow } from '../back-arrow';
import { cardBorderStyle, cardShadowStyle } from '../exercises/exercise-styles';
import { useBackFromPractice } from '../runner/practice-navigation';
import { buildQuickDeck, panelsOf, type QuickCard } from './quick-practice-deck';
import { routeTo } from '../../foundation/navigation/addresses';

const FLIP_SECONDS = 0.42;
const EASE_OUT_CUBIC = [0.33, 1, 0.68, 1] as const;

type Panel = 'source' | 'examples' | null;

export function QuickPracticeScreen() {
  const theme = useTheme();
  const { t } = useTranslation('dashboard');
  const today = useTodayVocabulary();
  const deck = buildQuickDeck(today.data ?? []);
  const [index, setIndex] = useState(0);
  const [revealed, setRevealed] = useState(false);
  const [panel, setPanel] = useState<Panel>(null);
  const reducedMotion = useReducedMotion();
  const flip = useMotionValue(0);

  const leave = useBackFromPractice(routeTo.home());
  const reveal = () => {
    if (revealed) return;
    setRevealed(true);
    if (reducedMotion) flip.set(1);
    else animate(flip, 1, { duration: FLIP_SECONDS, ease: EASE_OUT_CUBIC });
  };
  const next = () => {
    flip.set(0);
    setPanel(null);
    setRevealed(false);
    setIndex((current) => current + 1);
  };

  const done = deck.length > 0 && index >= deck.length;
  const card = deck[index];
  const button: CSSProperties = {
    width: '100%',
    padding: '16px 0',
    borderRadius: 16,
    border: 'none',
    backgroundColor: theme.colors.ink,
    color: theme.colors.inkInverse,
    fontFamily: theme.fonts.base,
    fontWeight: typography.weight.black,
    letterSpacing: typography.tracking.wider,
    cursor: 'pointer',
  };

  let body;
  if (today.isPending) {
    body = null;
  } else if (deck.length === 0) {
    body = (
      <div style={{ flex: 1, display: 'flex', alignItems: 'center', justifyContent: 'center', opacity: 0.7 }}>
        {t('topSection.emptyToday.none')}
      </div>
    );
  } else if (done || !card) {
    body = (
      <div
        style={{
          flex: 1,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 16,
        }}
      >
        <i aria-hidden className="fa-solid fa-bolt" style={{ fontSize: 40, color: theme.accentAt(0).fill }} />
        <div
          style={{
            fontSize: 13,
            fontWeight: typography.weight.black,
            letterSpacing: typography.tracking.wider,
          }}
        >
          {t('topSection.quickPractice.done')}
        </div>
        <Button onPress={leave} style={{ ...button, width: 200 }}>
          {t('topSection.quickPractice.doneCta')}
        </Button>
      </div>
    );
  } else {
    body = (
      <>
        <FlipCard key={card.id} card={card} flip={flip} onPress={reveal} />
        {revealed && (
          <CardPanels
            card={card}
            panel={panel}
            onToggle={(p) => setPanel((open) => (open === p ? null : p))}
          />
        )}
        <div style={{ marginTop: 'auto', paddingTop: 24 }}>
          <Button onPress={revealed ? next : reveal} style={button}>
            {revealed
              ? `${t('topSection.quickPractice.next')} \u2192`
              : t('topSection.quickPractice.tapToReveal')}
          </Button>
        </div>
      </>
    );
  }

  return (
    <div
      data-testid="quick-practice"
      style={{
        flex: 1,
        minHeight: 0,
        overflowY: 'auto',
        display: 'flex',
        padding: '24px 20px 30px',
        backgroundColor: theme.colors.background,
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
      }}
    >
      <div
        style={{ ...contentColumnStyle, width: '100%', display: 'flex', flexDirection: 'column', gap: 20 }}
      >
        <header style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between' }}>
          <BackArrow label={t('topSection.quickPractice.doneCta')} onPress={leave} long opacity={0.6} />
          <span
            data-testid="quick-counter"
            style={{
              fontSize: typography.size.caption,
              fontWeight: typography.weight.black,
              letterSpacing: typography.tracking.wider,
            }}
          >
            {deck.length === 0
              ? ''
              : done
                ? t('topSection.quickPractice.done')
                : t('topSection.quickPractice.counter', { current: index + 1, total: deck.length })}
          </span>
          <i
            aria-hidden
            className="fa-solid fa-bolt"
            style={{ fontSize: 18, color: theme.accentAt(0).fill, padding: 8 }}
          />
        </header>
        {body}
      </div>
    </div>
  );
}

function FlipCard({
  card,
  flip,
  onPress,
}: {
  card: QuickCard;
  flip: ReturnType<typeof useMotionValue<number>>;
  onPress: () => void;
}) {
  const theme = useTheme();
  const { t } = useTranslation('dashboard');
  const frontTurn = useTransform(flip, [0, 1], [0, 180]);
  const backTurn = useTransform(flip, [0, 1], [180, 360]);
  const frontOpacity = useTransform(flip, (value) => (value <= 0.5 ? 1 : 0));
  const backOpacity = useTransform(flip, (value) => (value > 0.5 ? 1 : 0));
  const accent = theme.accentAt(0);
  const face: CSSProperties = {
    position: 'absolute',
    inset: 0,
    minHeight: 260,
    boxSizing: 'border-box',
    borderRadius: 20,
    padding: 24,
    display: 'flex',
    flexDirection: 'column',
    justifyContent: 'center',
    gap: 12,
    backfaceVisibility: 'hidden',
    WebkitBackfaceVisibility: 'hidden',
  };
  return (
    <Button
      data-testid="quick-card"
      onPress={onPress}
      style={{
        position: 'relative',
        minHeight: 260,
        perspective: 1200,
        fontFamily: theme.fonts.base,
        textAlign: 'start',
      }}
    >
      <motion.div
        data-face="front"
        style={{
          ...face,
          rotateY: frontTurn,
          opacity: frontOpacity,
          backgroundColor: theme.colors.background,
          color: theme.colors.ink,
          ...cardBorderStyle(theme),
          ...cardShadowStyle(theme),
        }}
      >
        <span
          style={{
            fontSize: typography.size.caption,
            letterSpacing: typography.tracking.wider,
            opacity: 0.45,
          }}
        >
          {t('topSection.quickPractice.tapToReveal')}
        </span>
        <span dir="auto" style={{ fontSize: 19, lineHeight: '30px' }}>
          {`\u201c${card.definition ?? ''}\u201d`}
        </span>
      </motion.div>
      <motion.div
        data-face="back"
        style={{
          ...face,
          rotateY: backTurn,
          opacity: backOpacity,
          alignItems: 'center',
          textAlign: 'center',
          backgroundColor: accent.fill,
          color: accent.ink,
          ...cardBorderStyle(theme),
          ...toCssStyle(theme.cardShadow(accent.fill, 5, 1)),
        }}
      >
        <span dir="auto" style={{ fontSize: 32, fontWeight: typography.weight.bold, letterSpacing: 1 }}>
          {card.lemma}
        </span>
        {card.ipa && <span style={{ fontSize: 14, opacity: 0.7 }}>{card.ipa}</span>}
        {card.cefrLevel && (
          <span style={{ fontSize: typography.size.caption, fontWeight: typography.weight.black }}>
            {card.cefrLevel.toUpperCase()}
          </span>
        )}
      </motion.div>
    </Button>
  );
}

function CardPanels({
  card,
  panel,
  onToggle,
}: {
  card: QuickCard;
  panel: Panel;
  onToggle: (panel: 'source' | 'examples') => void;
}) {
  const theme = useTheme();
  const { t } = useTranslation('dashboard');
  const panels = panelsOf(card);
  if (panels.length === 0) return null;
  const labels = {
    source: { text: t('topSection.quickPractice.sourceText'), icon: 'quote-left' },
    examples: { text: t('topSection.quickPractice.examples'), icon: 'list' },
  };
  return (
    <div>
      <div style={{ display: 'flex', gap: 10 }}>
        {panels.map((which) => (
          <Button
            key={which}
            aria-pressed={panel === which}
            onPress={() => onToggle(which)}
            style={{
              flex: 1,
              display: 'flex',
              alignItems: 'center',
              justifyContent: 'center',
              gap: 8,
              padding: '10px 0',
              borderRadius: 12,
              border: `0.5px solid ${panel === which ? theme.colors.ink : theme.colors.inkFaint}`,
              backgroundColor: panel === which ? theme.colors.backgroundSunken : theme.colors.background,
              color: theme.colors.ink,
              fontFamily: theme.fonts.base,
              fontSize: typography.size.caption,
              fontWeight: typography.weight.black,
              letterSpacing: typography.tracking.wide,
            }}
          >
            <i aria-hidden className={`fa-solid fa-${labels[which].icon}`} />
            {labels[which].text}
          </Button>
        ))}
      </div>
      {panel && (
        <div
          data-testid="quick-panel"
          style={{
            marginTop: 12,
            maxHeight: 148,
            overflowY: 'auto',
            borderRadius: 14,
            padding: 14,
            backgroundColor: theme.colors.backgroundSunken,
            lineHeight: '22px',
          }}
        >
          {panel === 'source' ? (
            <p dir="auto" style={{ margin: 0 }}>{`\u201c${card.sourceText ?? ''}\u201d`}</p>
          ) : (
            (card.examples ?? []).map((example, at) => (
              <p key={at} dir="auto" style={{ margin: '0 0 6px' }}>
                <span style={{ color: theme.accentAt(0).fill, marginInlineEnd: 8 }}>{'\u00b7'}</span>
                {example}
              </p>
            ))
          )}
        </div>
      )}
    </div>
  );
}
