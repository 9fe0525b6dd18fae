// A saved word as a row of the wide layout's list: the lemma with its stressed part, the meta
// line, and select or share buttons (a check circle in selection mode); a swipe to the left
// reveals the remove button.
import { memo, useEffect } from 'react';
import { Button, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { hitArea } from '../../foundation/design-system/hit-area';
import { useCardPress } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';
import { startsOnInnerButton, useSwipePanel } from './press-gestures';
import { StressedWord } from './stressed-word';
import { RemoveSwipeAction, SwipeFrame } from './swipe-frame';
import type { RowTexts } from './word-bank-row';

const REMOVE_PANEL_WIDTH = 108;
const CARD_DEPTH = 5;
// What every row has alike goes in classes rather than each element's own style: the list
// builds rows as it scrolls, and the browser sets, parses and styles an element's own
// declarations one element at a time.
const ROW_CLASS =
  'relative flex items-center gap-[12px] rounded-[16px] py-[13px] pr-[16px] pl-[20px] cursor-pointer select-none';
const ACCENT_CLASS = 'absolute left-0 top-[11px] bottom-[11px] w-[2px]';
const META_CLASS = 'truncate text-[10px] font-extrabold tracking-[1.6px] mt-[2px]';
const ROW_BUTTON_CLASS = 'bg-none bg-transparent border-none p-0 cursor-pointer opacity-35';

export interface WordListRowProps {
  id: string;
  lemma: string;
  meta: string;
  index: number;
  emphasis?: string;
  isSelected: boolean;
  onPress: (id: string) => void;
  isSelectionModeActive?: boolean;
  isChecked?: boolean;
  onToggleSelect?: (id: string) => void;
  onShare?: (id: string) => void;
  onRemove?: (id: string) => void;
  texts: RowTexts;
}

export const WordListRow = memo(function WordListRow({
  id,
  lemma,
  meta,
  index,
  emphasis,
  isSelected,
  onPress,
  isSelectionModeActive = false,
  isChecked = false,
  onToggleSelect,
  onShare,
  onRemove,
  texts,
}: WordListRowProps) {
  const theme = useTheme();
  const press = useCardPress();
  const swipe = useSwipePanel(REMOVE_PANEL_WIDTH, Boolean(onRemove));
  const { close: closeSwipe } = swipe;
  useEffect(() => {
    if (!isSelectionModeActive) closeSwipe();
  }, [isSelectionModeActive, closeSwipe]);
  const sunk = isSelected || press.isPressed;
  const accent = theme.onGround(theme.accentAt(index).fill);
  const surface = toCssStyle(theme.cardSurface(CARD_DEPTH, sunk));

  return (
    <div className="mb-[16px]" data-testid="word-row" data-word-id={id}>
      <SwipeFrame
        swipe={swipe}
        panelWidth={REMOVE_PANEL_WIDTH}
        style={{ borderRadius: 16 }}
        panelStyle={{ borderRadius: 16, top: sunk ? 5 : 0, bottom: sunk ? -5 : 0 }}
        panel={<RemoveSwipeAction swipe={swipe} label={texts.remove} onRemove={() => onRemove?.(id)} />}
      >
        <div
          role="button"
          tabIndex={0}
          aria-current={isSelected || undefined}
          aria-pressed={isSelectionModeActive ? isChecked : undefined}
          onPointerDown={(event) => {
            if (!startsOnInnerButton(event)) press.onPressIn();
          }}
          onPointerUp={press.onPressOut}
          onPointerLeave={press.onPressOut}
          onClick={() => {
            if (swipe.ignorePress()) return;
            if (swipe.isOpen) {
              swipe.close();
              return;
            }
            onPress(id);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' || event.key === ' ') {
              event.preventDefault();
              onPress(id);
            }
          }}
          className={ROW_CLASS}
          style={{ ...surface, borderWidth: 0.6, fontFamily: theme.fonts.base }}
        >
          <span aria-hidden className={ACCENT_CLASS} style={{ backgroundColor: accent }} />
          <div className="min-w-0 flex-1">
            <div
              className="truncate text-[18px]"
              style={{
                fontWeight: isSelected ? 700 : 400,
                color: theme.colors.ink,
                ...toCssStyle(theme.engrave()),
              }}
            >
              <StressedWord word={lemma} stress={emphasis} color={accent} />
            </div>
            <div className={META_CLASS} style={{ color: theme.colors.inkFaint }}>
              {meta}
            </div>
          </div>
          {isSelectionModeActive ? (
            isChecked ? (
              <Icon name="circle-check" size={18} color={theme.colors.warning} />
            ) : (
              <span
                aria-hidden
                style={{
                  width: 16,
                  height: 16,
                  borderRadius: '50%',
                  border: `1.5px solid ${theme.colors.inkFaint}`,
                  boxSizing: 'border-box',
                }}
              />
            )
          ) : (
            <div className="flex gap-[12px]">
              {onShare && <RowButton icon="share-nodes" label={texts.share} onPress={() => onShare(id)} />}
              {onToggleSelect && (
                <RowButton icon="circle-check" label={texts.select} onPress={() => onToggleSelect(id)} />
              )}
            </div>
          )}
        </div>
      </SwipeFrame>
    </div>
  );
});

/** A small button at the row's end; its press does not press the row (see `startsOnInnerButton`). */
function RowButton({ icon, label, onPress }: { icon: string; label: string; onPress: () => void }) {
  const theme = useTheme();
  const reach = hitArea(6);
  return (
    <Button
      aria-label={label}
      className={`${reach.className} ${ROW_BUTTON_CLASS}`}
      style={reach.style}
      onPress={(event) => {
        event.stopPropagation();
        onPress();
      }}
    >
      <Icon name={icon} size={13} color={theme.colors.ink} />
    </Button>
  );
}
