// A saved word as a card (narrow layout): the word with its stressed part, a speaker, the meta
// line, and on a long press (where it does not select) the definition and the passage.
import { motion } from 'motion/react';
import { memo, useEffect, useState } from 'react';
import { Button, typography, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { hitArea } from '../../foundation/design-system/hit-area';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import { SPEECH_LOCALES, useSpeak, type SpeechLanguage } from '../../foundation/design-system/speech';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useReducedMotion } from '../../foundation/theme/use-reduced-motion';
import { useLongPress, useSwipePanel } from './press-gestures';
import { StressedWord } from './stressed-word';
import { RemoveSwipeAction, SwipeAction, SwipeFrame } from './swipe-frame';
import { cutText, metaLine, upperCaseFor, type RowTexts, type WordBankRow } from './word-bank-row';

const CARD_WORD_MAX = 16;
const SWIPE_BUTTON_WIDTH = 72;

const speechLanguageOf = (language: string | undefined): SpeechLanguage =>
  language && Object.hasOwn(SPEECH_LOCALES, language) ? (language as SpeechLanguage) : 'en';

export interface WordCardProps {
  row: WordBankRow;
  index: number;
  isSelectionModeActive: boolean;
  isChecked: boolean;
  /** A long press selects (desktop shell, wide layout) instead of expanding the card. */
  longPressSelects: boolean;
  onOpen: (id: string) => void;
  /** Enters selection mode with this word, or toggles it while the mode is on. */
  onSelect: (id: string) => void;
  onRemove: (row: WordBankRow) => void;
  onShare?: (row: WordBankRow) => void;
  texts: RowTexts;
  interfaceLanguage: string;
}

export const WordCard = memo(function WordCard({
  row,
  index,
  isSelectionModeActive,
  isChecked,
  longPressSelects,
  onOpen,
  onSelect,
  onRemove,
  onShare,
  texts,
  interfaceLanguage,
}: WordCardProps) {
  const theme = useTheme();
  const tap = useTapFeedback();
  const reducedMotion = useReducedMotion();
  const [expanded, setExpanded] = useState(false);
  const tint = theme.onGround(theme.accentAt(index).fill);
  const { speak, isSpeaking, isSupported } = useSpeak(speechLanguageOf(row.language));

  const buttonCount = onShare ? 3 : 2;
  const swipe = useSwipePanel(SWIPE_BUTTON_WIDTH * buttonCount, true);
  const { close: closeSwipe } = swipe;
  useEffect(() => {
    if (!isSelectionModeActive) closeSwipe();
  }, [isSelectionModeActive, closeSwipe]);

  const longPress = useLongPress(() => {
    tap();
    if (longPressSelects) onSelect(row.id);
    else setExpanded((open) => !open);
  });

  const press = () => {
    if (longPress.endedLongPress() || swipe.ignorePress()) return;
    if (swipe.isOpen) {
      swipe.close();
      return;
    }
    tap();
    if (isSelectionModeActive) onSelect(row.id);
    else onOpen(row.id);
  };

  const posLabel = row.pos || texts.posFallback;
  const detail = [posLabel, row.cefrLevel, upperCaseFor(row.context, row.language, interfaceLanguage)]
    .filter(Boolean)
    .concat(row.formal ? [texts.formal] : [], row.informal ? [texts.informal] : [])
    .join(' \u2022 ');
  const selectedHere = isSelectionModeActive && isChecked;
  const shownWord = cutText(row.word, CARD_WORD_MAX);
  const speakerReach = hitArea(12);
  const shadow = toCssStyle(theme.cardShadow(theme.colors.shadow, 5, 1));

  const panel = (
    <>
      <RemoveSwipeAction swipe={swipe} label={texts.remove} iconSize={24} onRemove={() => onRemove(row)} />
      <SwipeAction
        icon={selectedHere ? 'square-check' : 'square'}
        iconSize={24}
        label={selectedHere ? texts.selected : texts.select}
        background={theme.colors.ink}
        color={theme.colors.inkInverse}
        onPress={() => {
          swipe.close();
          onSelect(row.id);
        }}
      />
      {onShare && (
        <SwipeAction
          icon="share-nodes"
          iconSize={24}
          label={texts.share}
          background={theme.accentAt(0).fill}
          color={theme.accentAt(0).ink}
          onPress={() => {
            swipe.close();
            onShare(row);
          }}
        />
      )}
    </>
  );

  return (
    <div className="mx-4 my-2" data-testid="word-card" data-word-id={row.id}>
      <SwipeFrame
        swipe={swipe}
        panelWidth={SWIPE_BUTTON_WIDTH * buttonCount}
        panel={panel}
        panelStyle={{ borderTopRightRadius: 26, borderBottomRightRadius: 26 }}
        style={{ borderRadius: 20, ...shadow }}
      >
        <div
          role="button"
          tabIndex={0}
          aria-pressed={isSelectionModeActive ? isChecked : undefined}
          onClick={press}
          onKeyDown={(event) => {
            if (event.key === 'Enter' || event.key === ' ') {
              event.preventDefault();
              press();
            }
          }}
          {...longPress.handlers}
          style={{
            position: 'relative',
            padding: '14px 18px 14px 22px',
            borderRadius: 20,
            borderTopRightRadius: swipe.isOpen ? 0 : 20,
            borderBottomRightRadius: swipe.isOpen ? 0 : 20,
            backgroundColor: selectedHere ? theme.colors.backgroundSunken : theme.colors.background,
            border: `1px solid ${selectedHere ? theme.colors.warning : theme.colors.borderFaint}`,
            cursor: 'pointer',
            userSelect: 'none',
            fontFamily: theme.fonts.base,
          }}
        >
          <span
            aria-hidden
            style={{
              position: 'absolute',
              left: 0,
              top: 4,
              bottom: 4,
              width: 2,
              backgroundColor: tint,
              opacity: 0.5,
            }}
          />
          <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
            <span
              style={{
                fontSize: typography.size.title,
                lineHeight: '30px',
                fontWeight: 900,
                color: theme.colors.ink,
                opacity: 0.8,
                whiteSpace: 'nowrap',
              }}
            >
              <StressedWord
                word={shownWord}
                stress={row.emphasisSyllable}
                color={tint}
                stressStyle={{ opacity: 0.75 }}
              />
            </span>
            {isSupported && (
              <Button
                aria-label={row.word}
                className={speakerReach.className}
                onPress={(event) => {
                  event.stopPropagation();
                  tap();
                  speak(row.word);
                }}
                style={{
                  ...speakerReach.style,
                }}
              >
                <Icon
                  name={isSpeaking ? 'volume-high' : 'volume-low'}
                  size={15}
                  color={isSpeaking ? tint : theme.colors.ink}
                  style={{ opacity: isSpeaking ? 0.9 : 0.45 }}
                />
              </Button>
            )}
          </div>
          {!expanded && (
            <div
              style={{
                maxWidth: 320,
                whiteSpace: 'nowrap',
                overflow: 'hidden',
                textOverflow: 'ellipsis',
                fontSize: typography.size.micro,
                fontWeight: 800,
                letterSpacing: 1.6,
                color: theme.colors.inkMuted,
              }}
            >
              {metaLine(row, texts.posFallback)}
            </div>
          )}
          {expanded && (
            <motion.div
              initial={{ height: 0, opacity: 0, marginTop: 0 }}
              animate={{ height: 'auto', opacity: 1, marginTop: 12 }}
              transition={{ duration: reducedMotion ? 0 : 0.2 }}
              style={{ overflow: 'hidden', color: theme.colors.ink }}
            >
              {row.definition && (
                <p style={{ margin: 0, fontSize: typography.size.label }}>{row.definition}</p>
              )}
              <p
                style={{
                  margin: '8px 0 0',
                  fontSize: typography.size.label,
                  fontStyle: 'italic',
                  opacity: 0.75,
                }}
              >
                {row.example
                  ? `\u201c${row.example}\u201d`
                  : texts.exampleFallback(row.word, row.context.toLowerCase())}
              </p>
              <p
                style={{
                  margin: '8px 0 0',
                  fontSize: typography.size.micro,
                  fontWeight: 800,
                  letterSpacing: 1.6,
                  color: theme.colors.inkMuted,
                }}
              >
                {detail}
              </p>
            </motion.div>
          )}
        </div>
      </SwipeFrame>
    </div>
  );
});
