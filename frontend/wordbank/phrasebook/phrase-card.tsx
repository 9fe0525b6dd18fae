// A saved phrase in the list: the rendering in use (its pattern for a frame), what the learner
// wrote, and the kind and register; swiping left offers to remove it.
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { radii, typography, useTheme } from '../../foundation/design-system';
import { useCardPress } from '../../foundation/design-system/interaction';
import type { UserPhrase } from '../../foundation/resources/phrases/phrases-records';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useSwipePanel } from '../word-list/press-gestures';
import { RemoveSwipeAction, SwipeFrame } from '../word-list/swipe-frame';
import { upperCaseFor } from '../word-list/word-bank-row';
import { phraseMetaLine, selectedRendering, shownText } from './phrase-labels';

const REMOVE_PANEL_WIDTH = 96;

export interface PhraseCardProps {
  phrase: UserPhrase;
  index: number;
  isSelected: boolean;
  onOpen: (phrase: UserPhrase) => void;
  onRemove: (phrase: UserPhrase) => void;
}

export const PhraseCard = memo(function PhraseCard({
  phrase,
  index,
  isSelected,
  onOpen,
  onRemove,
}: PhraseCardProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  const { isPressed, onPressIn, onPressOut } = useCardPress();
  const swipe = useSwipePanel(REMOVE_PANEL_WIDTH, true);
  const rendering = selectedRendering(phrase.renderings, phrase.selectedIndex);
  if (!rendering) return null;

  const more = phrase.renderings.length - 1;
  const sinks = isPressed && !isSelected;
  const press = () => {
    if (swipe.ignorePress()) return;
    if (swipe.isOpen) {
      swipe.close();
      return;
    }
    onOpen(phrase);
  };

  return (
    <div style={{ marginBottom: 10 }} data-testid="phrase-card" data-phrase-id={phrase.id}>
      <SwipeFrame
        swipe={swipe}
        panelWidth={REMOVE_PANEL_WIDTH}
        panelStyle={{ borderTopRightRadius: radii.card, borderBottomRightRadius: radii.card }}
        panel={
          <RemoveSwipeAction
            swipe={swipe}
            label={upperCaseFor(t('deck.remove'), i18n.language)}
            onRemove={() => onRemove(phrase)}
          />
        }
      >
        <div
          role="button"
          tabIndex={0}
          aria-current={isSelected || undefined}
          onClick={press}
          onKeyDown={(event) => {
            if (event.key === 'Enter' || event.key === ' ') {
              event.preventDefault();
              onOpen(phrase);
            }
          }}
          onPointerDown={onPressIn}
          onPointerUp={onPressOut}
          onPointerLeave={onPressOut}
          style={{
            position: 'relative',
            overflow: 'hidden',
            padding: '14px 14px 14px 18px',
            borderRadius: radii.card,
            border: `0.5px solid ${theme.colors.border}`,
            backgroundColor: isSelected ? theme.colors.backgroundSunken : theme.colors.background,
            ...(isSelected || isPressed ? {} : toCssStyle(theme.cardShadow(theme.colors.shadow, 5, 1))),
            transform: sinks ? 'translateY(5px)' : undefined,
            cursor: 'pointer',
            userSelect: 'none',
            fontFamily: theme.fonts.base,
            color: theme.colors.ink,
          }}
        >
          <span
            aria-hidden
            style={{
              position: 'absolute',
              left: 0,
              top: 0,
              bottom: 0,
              width: isSelected ? 4 : 2,
              backgroundColor: theme.onGround(theme.accentAt(index).fill),
            }}
          />
          <div
            dir="auto"
            style={{
              fontSize: typography.size.body,
              fontWeight: 600,
              lineHeight: 1.35,
              display: '-webkit-box',
              WebkitLineClamp: 2,
              WebkitBoxOrient: 'vertical',
              overflow: 'hidden',
              ...toCssStyle(theme.engrave()),
            }}
          >
            {shownText(rendering)}
          </div>
          <div
            dir="auto"
            style={{
              marginTop: 4,
              fontSize: typography.size.caption,
              color: theme.colors.inkFaint,
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
            }}
          >
            {phrase.sourceText}
          </div>
          <div
            style={{
              marginTop: 8,
              display: 'flex',
              gap: 8,
              fontSize: typography.size.micro,
              fontWeight: 800,
              letterSpacing: 1.5,
              color: theme.colors.inkMuted,
            }}
          >
            <span>{phraseMetaLine(t, rendering.kind, rendering.register, i18n.language)}</span>
            {more > 0 && <span>{`+${more}`}</span>}
          </div>
        </div>
      </SwipeFrame>
    </div>
  );
});
