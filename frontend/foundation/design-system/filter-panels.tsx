import { useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { toCssStyle } from '../theme/css-style';
import { useTheme } from '../theme/theme-provider';
import { CardLabel } from './engraved-text';
import { EngravedLine } from './engraved-shapes';
import {
  ChipScroll,
  FilterTokenChip,
  hasActiveTokens,
  IconChip,
  SearchField,
  type FilterGroup,
} from './filter-chips';
import { hitArea } from './hit-area';
import { Icon } from './icon';
import { useThemeLayout } from './layout-metrics';
import { oneLineStyle } from './one-line';
import { AppBottomSheet } from './sheets';
import { Button } from './button';

// The same filter groups shown four ways: a rail of chips, a popover under a button, a bottom
// sheet, and a one-line stamp of the active tokens.

export interface Point {
  x: number;
  y: number;
}

/** The point under an element's bottom-left corner, in window coordinates; (0, 0) without one. */
export function measureFilterAnchor(
  view: Element | null | undefined,
  callback: (point: Point) => void,
): void {
  const rect = view?.getBoundingClientRect?.();
  callback(rect ? { x: rect.x, y: rect.bottom } : { x: 0, y: 0 });
}

/** Where the popover card sits inside its overlay. */
export function placeFilterPopover(
  anchor: Point,
  overlay: { x: number; y: number; width: number },
  width: number,
): { left: number; top: number } {
  return {
    left: Math.max(12, Math.min(anchor.x - overlay.x, overlay.width - width - 12)),
    top: anchor.y - overlay.y + 8,
  };
}

function GroupChips({ group }: { group: FilterGroup }) {
  return (
    <>
      {group.tokens.map((token) => (
        <FilterTokenChip key={token.id} token={token} />
      ))}
    </>
  );
}

export interface FilterRailProps {
  groups: readonly FilterGroup[];
  onReset: () => void;
  searchValue?: string;
  onSearchChange?: (text: string) => void;
  isSearchOpen?: boolean;
  setIsSearchOpen?: (open: boolean) => void;
  placeholder?: string;
  resultLabel?: string;
  style?: CSSProperties;
  resetLabel?: string;
}

/** A scrolling rail of the groups' chips, with reset and search. */
export function FilterRail({
  groups,
  onReset,
  searchValue = '',
  onSearchChange,
  isSearchOpen = false,
  setIsSearchOpen,
  placeholder = 'Search',
  resultLabel,
  style,
  resetLabel = 'Reset filters',
}: FilterRailProps) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const active = hasActiveTokens(groups);
  if (isSearchOpen) {
    return (
      <div style={{ display: 'flex', padding: '8px 16px', gap: 8, ...style }}>
        <SearchField
          value={searchValue}
          onChange={onSearchChange}
          onClose={() => setIsSearchOpen?.(false)}
          placeholder={placeholder}
        />
      </div>
    );
  }
  return (
    <div style={style}>
      <div
        style={{
          display: 'flex',
          flexDirection: 'row',
          alignItems: 'center',
          gap: 8,
          paddingLeft: 16,
          paddingRight: 16,
        }}
      >
        <ChipScroll style={{ flex: 1, paddingTop: 8, paddingBottom: 8, paddingRight: 8 }}>
          {active && <IconChip icon="xmark" size={11} label={resetLabel} onPress={onReset} />}
          {groups.map((group, index) => (
            <div key={group.id} role="group" aria-label={group.label} style={{ display: 'contents' }}>
              {index > 0 && (
                <span
                  aria-hidden
                  style={{
                    width: 1,
                    height: layout.controlHeightMd / 2,
                    backgroundColor: theme.colors.inkFaint,
                    flexShrink: 0,
                  }}
                />
              )}
              <GroupChips group={group} />
            </div>
          ))}
        </ChipScroll>
        <IconChip
          icon="magnifying-glass"
          size={14}
          label={placeholder}
          onPress={() => setIsSearchOpen?.(true)}
        />
      </div>
      {active && resultLabel && (
        <div
          style={{
            padding: '0 16px 8px',
            fontFamily: theme.fonts.base,
            fontSize: 10,
            fontWeight: 700,
            letterSpacing: 1.5,
            color: theme.colors.ink,
            opacity: 0.35,
            ...toCssStyle(theme.emboss()),
          }}
        >
          {resultLabel}
        </div>
      )}
    </div>
  );
}

function GroupLabel({ text, style }: { text: string; style: CSSProperties }) {
  const theme = useTheme();
  return <div style={{ fontFamily: theme.fonts.base, ...toCssStyle(theme.emboss()), ...style }}>{text}</div>;
}

export interface FilterPopoverProps {
  visible: boolean;
  onClose: () => void;
  groups: readonly FilterGroup[];
  onReset: () => void;
  resetLabel: string;
  doneLabel: string;
  anchor: Point | null;
  width?: number;
}

/** The groups in a card under the button that opened them (wide windows). */
export function FilterPopover({
  visible,
  onClose,
  groups,
  onReset,
  resetLabel,
  doneLabel,
  anchor,
  width = 340,
}: FilterPopoverProps) {
  const theme = useTheme();
  const overlayRef = useRef<HTMLDivElement>(null);
  const [overlay, setOverlay] = useState<{ x: number; y: number; width: number } | null>(null);
  useLayoutEffect(() => {
    if (!visible) return;
    const rect = overlayRef.current?.getBoundingClientRect();
    if (rect) setOverlay({ x: rect.x, y: rect.y, width: rect.width });
  }, [visible]);
  if (!visible || !anchor) return null;
  const active = hasActiveTokens(groups);
  const place = overlay ? placeFilterPopover(anchor, overlay, width) : null;
  const resetReach = hitArea(8);
  return (
    <div
      ref={overlayRef}
      data-popover-overlay=""
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
      style={{ position: 'absolute', inset: 0, zIndex: 1000 }}
    >
      {place && (
        <div
          role="dialog"
          style={{
            position: 'absolute',
            left: place.left,
            top: place.top,
            width,
            boxSizing: 'border-box',
            backgroundColor: theme.colors.background,
            border: `0.5px solid ${theme.colors.inkFaint}`,
            borderRadius: 18,
            padding: '16px 18px 14px',
            display: 'flex',
            flexDirection: 'column',
            gap: 16,
            ...toCssStyle(theme.cardShadow(theme.colors.shadow, 5)),
          }}
        >
          {groups.map((group) => (
            <div key={group.id} role="group" aria-label={group.label}>
              {group.label && (
                <GroupLabel
                  text={group.label.toUpperCase()}
                  style={{
                    fontSize: 10,
                    fontWeight: 900,
                    letterSpacing: 2,
                    color: theme.colors.inkMuted,
                    marginBottom: 10,
                  }}
                />
              )}
              <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8, paddingBottom: 6 }}>
                <GroupChips group={group} />
              </div>
            </div>
          ))}
          <div
            style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', marginTop: -2 }}
          >
            <Button
              disabled={!active}
              onPress={onReset}
              className={resetReach.className}
              style={{
                ...resetReach.style,
                fontFamily: theme.fonts.base,
                fontSize: 12,
                fontWeight: 700,
                letterSpacing: 1,
                color: theme.colors.inkMuted,
                opacity: active ? 1 : 0.35,
                cursor: active ? 'pointer' : 'default',
              }}
            >
              {resetLabel}
            </Button>
            <Button
              onPress={onClose}
              style={{
                borderRadius: 999,
                padding: '8px 22px',
                backgroundColor: theme.colors.ink,
                ...toCssStyle(theme.cardShadow(theme.colors.ink, 3)),
                fontFamily: theme.fonts.base,
                fontSize: 12,
                fontWeight: 900,
                letterSpacing: 1.5,
                color: theme.inkOn(theme.colors.ink),
              }}
            >
              {doneLabel}
            </Button>
          </div>
        </div>
      )}
    </div>
  );
}

function SheetButton({
  label,
  onPress,
  filled,
  disabled,
}: {
  label: string;
  onPress: () => void;
  filled: boolean;
  disabled?: boolean;
}) {
  const theme = useTheme();
  const [pressed, setPressed] = useState(false);
  const sunk = pressed || disabled;
  const shadowColor = filled ? theme.colors.ink : theme.colors.shadow;
  return (
    <Button
      ownFeedback
      disabled={disabled}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      onPress={onPress}
      style={{
        flex: 1,
        borderRadius: 16,
        padding: '16px 0',
        border: filled ? 'none' : `0.2px solid ${theme.colors.inkFaint}`,
        backgroundColor: filled ? theme.colors.ink : 'transparent',
        opacity: disabled ? 0.35 : 1,
        transform: sunk ? 'translateY(4px)' : undefined,
        ...(sunk ? {} : toCssStyle(theme.cardShadow(shadowColor, 4))),
        fontFamily: theme.fonts.base,
        fontSize: 12,
        fontWeight: 900,
        letterSpacing: 3,
        color: filled ? theme.inkOn(theme.colors.ink) : theme.colors.ink,
        cursor: disabled ? 'default' : 'pointer',
      }}
    >
      <span style={{ opacity: filled ? 1 : 0.6 }}>{label}</span>
    </Button>
  );
}

export interface FilterSheetProps {
  visible: boolean;
  onClose: () => void;
  groups: readonly FilterGroup[];
  onReset: () => void;
  title: string;
  resetLabel: string;
  doneLabel: string;
  bottomInset?: number;
}

const FILTER_SHEET_SNAP_POINTS = ['55%', '85%'];

/** The groups in a bottom sheet (narrow windows). */
export function FilterSheet({
  visible,
  onClose,
  groups,
  onReset,
  title,
  resetLabel,
  doneLabel,
  bottomInset = 0,
}: FilterSheetProps) {
  const theme = useTheme();
  const active = hasActiveTokens(groups);
  return (
    <AppBottomSheet visible={visible} onClose={onClose} snapPoints={FILTER_SHEET_SNAP_POINTS} label={title}>
      <div style={{ padding: `24px 24px ${bottomInset + 24}px` }}>
        <GroupLabel
          text={title}
          style={{
            fontSize: 12,
            fontWeight: 900,
            letterSpacing: 1.5,
            color: theme.colors.ink,
            opacity: 0.45,
          }}
        />
        {groups.map((group) => (
          <div key={group.id} role="group" aria-label={group.label} style={{ marginTop: 24 }}>
            {group.label && (
              <GroupLabel
                text={group.label}
                style={{
                  fontSize: 10,
                  fontWeight: 700,
                  letterSpacing: 1.5,
                  color: theme.colors.ink,
                  opacity: 0.3,
                  marginBottom: 12,
                }}
              />
            )}
            <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}>
              <GroupChips group={group} />
            </div>
          </div>
        ))}
        <div style={{ marginTop: 32, marginBottom: 20 }}>
          <EngravedLine width={280} height={8} y={4} strokeWidth={1} dashArray="4 3" />
        </div>
        <div style={{ display: 'flex', gap: 12 }}>
          <SheetButton label={resetLabel} onPress={onReset} filled={false} disabled={!active} />
          <SheetButton label={doneLabel} onPress={onClose} filled />
        </div>
      </div>
    </AppBottomSheet>
  );
}

export interface FilterStampProps {
  groups: readonly FilterGroup[];
  onPress: () => void;
  onReset: () => void;
  searchValue?: string;
  onSearchChange?: (text: string) => void;
  isSearchOpen?: boolean;
  setIsSearchOpen?: (open: boolean) => void;
  placeholder?: string;
  emptyLabel: string;
  resultLabel?: string;
  showRule?: boolean;
  style?: CSSProperties;
  resetLabel?: string;
  filtersLabel?: string;
}

/** A one-line summary of the filters, with the active tokens as removable pills under it. */
export function FilterStamp({
  groups,
  onPress,
  onReset,
  searchValue = '',
  onSearchChange,
  isSearchOpen = false,
  setIsSearchOpen,
  placeholder = 'Search',
  emptyLabel,
  resultLabel,
  showRule = false,
  style,
  resetLabel = 'Reset filters',
  filtersLabel = 'Filters',
}: FilterStampProps) {
  const theme = useTheme();
  const active = hasActiveTokens(groups);
  const emboss = toCssStyle(theme.emboss());
  const iconButton: CSSProperties = {
    background: 'none',
    border: 'none',
    padding: 4,
    cursor: 'pointer',
    ...emboss,
  };

  if (isSearchOpen) {
    return (
      <div style={{ display: 'flex', padding: '8px 16px', ...style }}>
        <SearchField
          value={searchValue}
          onChange={onSearchChange}
          onClose={() => setIsSearchOpen?.(false)}
          placeholder={placeholder}
        />
      </div>
    );
  }
  const activeTokens = groups.flatMap((group) => group.tokens.filter((token) => token.isActive));
  const summaryReach = hitArea(8);
  const resetReach = hitArea(10);
  const pillReach = hitArea(6, 0.2);
  return (
    <div style={style}>
      <div
        style={{ display: 'flex', flexDirection: 'row', alignItems: 'center', gap: 8, padding: '12px 16px' }}
      >
        <Button
          aria-label={filtersLabel}
          onPress={onPress}
          className={summaryReach.className}
          style={{
            ...summaryReach.style,
            display: 'flex',
            alignItems: 'center',
            flex: showRule ? 1 : undefined,
            minWidth: 0,
          }}
        >
          <Icon
            name="sliders"
            size={12}
            color={theme.colors.ink}
            style={{ opacity: active ? 0.7 : 0.3, marginRight: 8, ...emboss }}
          />
          <span
            data-stamp-summary=""
            style={{
              fontFamily: theme.fonts.base,
              fontSize: 12,
              fontWeight: 900,
              letterSpacing: 1.5,
              color: theme.colors.ink,
              opacity: active ? 0.75 : 0.35,
              ...oneLineStyle,
              ...emboss,
            }}
          >
            {active ? '' : emptyLabel}
          </span>
          {resultLabel && (
            <span
              style={{
                marginLeft: 10,
                fontFamily: theme.fonts.base,
                fontSize: 12,
                fontWeight: 700,
                letterSpacing: 1,
                color: theme.colors.ink,
                opacity: 0.3,
                whiteSpace: 'nowrap',
                ...emboss,
              }}
            >
              {resultLabel}
            </span>
          )}
          {showRule && (
            <span
              aria-hidden
              style={{ flex: 1, height: 1, marginLeft: 12, backgroundColor: theme.colors.ink, opacity: 0.3 }}
            />
          )}
        </Button>
        {active && (
          <Button
            aria-label={resetLabel}
            onPress={onReset}
            className={resetReach.className}
            style={{ ...resetReach.style, ...iconButton }}
          >
            <Icon name="xmark" size={12} color={theme.colors.ink} style={{ opacity: 0.5 }} />
          </Button>
        )}
        {onSearchChange && setIsSearchOpen && (
          <Button aria-label={placeholder} onPress={() => setIsSearchOpen(true)} style={iconButton}>
            <Icon name="magnifying-glass" size={12} color={theme.colors.ink} style={{ opacity: 0.5 }} />
          </Button>
        )}
      </div>
      {active && (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8, padding: '0 16px 12px' }}>
          {activeTokens.map((token) => (
            <Button
              key={token.id}
              aria-label={token.label}
              onPress={token.onPress}
              className={pillReach.className}
              style={{
                ...pillReach.style,
                display: 'flex',
                alignItems: 'center',
                gap: 8,
                borderRadius: 999,
                padding: '6px 12px',
                backgroundColor: theme.colors.backgroundRaised,
                border: `0.2px solid ${theme.colors.inkFaint}`,
              }}
            >
              <CardLabel
                text={token.label}
                fontSize={12}
                fontWeight="900"
                letterSpacing={1}
                opacity={0.75}
                filterIdRef="engraved-text-18"
              />
              <Icon
                name="xmark"
                size={10}
                color={theme.colors.ink}
                style={{ opacity: 0.45, ...toCssStyle(theme.engrave()) }}
              />
            </Button>
          ))}
        </div>
      )}
    </div>
  );
}
