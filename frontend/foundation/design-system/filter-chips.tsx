import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { toCssStyle } from '../theme/css-style';
import { useTheme } from '../theme/theme-provider';
import { hitArea } from './hit-area';
import { Icon } from './icon';
import { useThemeLayout } from './layout-metrics';
import { Button } from './button';

// The chips that narrow lists, and the pieces the filter controls share.

export interface FilterToken {
  id: string;
  label: string;
  count?: number;
  isActive: boolean;
  onPress: () => void;
  onPressIn?: () => void;
}

export interface FilterGroup {
  id: string;
  label?: string;
  tokens: readonly FilterToken[];
}

export const hasActiveTokens = (groups: readonly FilterGroup[]) =>
  groups.some((group) => group.tokens.some((token) => token.isActive));

/** The frame of every chip: control height, radius 10, content centred in a row. */
function useChipFrame(): CSSProperties {
  const layout = useThemeLayout();
  return {
    height: layout.controlHeightMd,
    borderRadius: 10,
    paddingLeft: layout.controlHorizontalPaddingMd,
    paddingRight: layout.controlHorizontalPaddingMd,
    display: 'inline-flex',
    flexDirection: 'row',
    alignItems: 'center',
    justifyContent: 'center',
    flexShrink: 0,
    boxSizing: 'border-box',
    cursor: 'pointer',
  };
}

/** One token as a chip: filled when active, raised on its shadow otherwise. */
export function FilterTokenChip({ token }: { token: FilterToken }) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const frame = useChipFrame();
  const [pressed, setPressed] = useState(false);
  const sunk = token.isActive || pressed;
  const ink = token.isActive ? theme.inkOn(theme.colors.ink) : theme.colors.inkMuted;
  const reach = hitArea(4, token.isActive ? 0 : 0.2);
  return (
    <Button
      ownFeedback
      aria-pressed={token.isActive}
      className={reach.className}
      onPointerDown={() => {
        setPressed(true);
        token.onPressIn?.();
      }}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      onPress={token.onPress}
      style={{
        ...reach.style,
        ...frame,
        margin: 0,
        backgroundColor: token.isActive ? theme.colors.ink : 'transparent',
        border: token.isActive ? 'none' : `0.2px solid ${theme.colors.inkFaint}`,
        transform: sunk ? 'translateY(3px)' : undefined,
        ...(sunk ? {} : toCssStyle(theme.cardShadow(theme.colors.shadow, 3))),
        fontFamily: theme.fonts.base,
      }}
    >
      <span style={{ fontSize: layout.controlFontMd, fontWeight: 900, letterSpacing: 1, color: ink }}>
        {token.label}
      </span>
      {token.count !== undefined && (
        <span style={{ marginLeft: 5, fontSize: 10, fontWeight: 700, opacity: 0.55, color: ink }}>
          {token.count}
        </span>
      )}
    </Button>
  );
}

/** A chip of a single- or multiple-choice row: filled when chosen. */
function ChoiceChip({ label, active, onPress }: { label: string; active: boolean; onPress: () => void }) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const frame = useChipFrame();
  return (
    <Button
      aria-pressed={active}
      onPress={onPress}
      style={{
        ...frame,
        margin: 0,
        backgroundColor: active ? theme.colors.ink : 'transparent',
        border: active ? 'none' : `0.2px solid ${theme.colors.inkFaint}`,
        fontFamily: theme.fonts.base,
        fontSize: layout.controlFontMd,
        fontWeight: 900,
        letterSpacing: 2,
        color: active ? theme.inkOn(theme.colors.ink) : theme.colors.inkMuted,
      }}
    >
      {label}
    </Button>
  );
}

/** A transparent chip holding one icon: reset, search. */
export function IconChip({
  icon,
  size,
  label,
  onPress,
}: {
  icon: string;
  size: number;
  label: string;
  onPress: () => void;
}) {
  const theme = useTheme();
  const frame = useChipFrame();
  const reach = hitArea(4, 0.2);
  return (
    <Button
      aria-label={label}
      onPress={onPress}
      className={reach.className}
      style={{
        ...reach.style,
        ...frame,
        margin: 0,
        background: 'transparent',
        border: `0.2px solid ${theme.colors.inkFaint}`,
      }}
    >
      <Icon name={icon} size={size} color={theme.colors.inkMuted} />
    </Button>
  );
}

/** A horizontal row that scrolls without a visible bar. */
export function ChipScroll({ children, style }: { children: ReactNode; style?: CSSProperties }) {
  return (
    <div
      style={{
        display: 'flex',
        flexDirection: 'row',
        alignItems: 'center',
        gap: 8,
        overflowX: 'auto',
        scrollbarWidth: 'none',
        minWidth: 0,
        ...style,
      }}
    >
      {children}
    </div>
  );
}

export interface SearchFieldProps {
  value: string;
  onChange?: (text: string) => void;
  onClose: () => void;
  placeholder: string;
  textStyle?: CSSProperties;
  closeLabel?: string;
}

/** The search field that stands in for a filter row, focused at once, with its close button. */
export function SearchField({
  value,
  onChange,
  onClose,
  placeholder,
  textStyle,
  closeLabel = 'Close search',
}: SearchFieldProps) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => input.current?.focus(), []);
  const closeReach = hitArea(8);
  return (
    <div style={{ display: 'flex', flexDirection: 'row', alignItems: 'center', gap: 8, flex: 1 }}>
      <input
        ref={input}
        type="search"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        onChange={(event) => onChange?.(event.target.value)}
        className="placeholder:text-(--placeholder)"
        style={{
          flex: 1,
          minWidth: 0,
          height: layout.controlHeightMd,
          borderRadius: 10,
          border: `0.2px solid ${theme.colors.inkFaint}`,
          backgroundColor: theme.colors.background,
          color: theme.colors.ink,
          paddingLeft: 14,
          paddingRight: 14,
          fontFamily: theme.fonts.base,
          fontSize: 14,
          fontWeight: 700,
          letterSpacing: 0.5,
          boxSizing: 'border-box',
          ['--placeholder' as string]: theme.colors.inkFaint,
          ...textStyle,
        }}
      />
      <Button
        aria-label={closeLabel}
        onPress={() => {
          // Closing dismisses the keyboard, closes the search and clears its text.
          input.current?.blur();
          onChange?.('');
          onClose();
        }}
        className={closeReach.className}
        style={{ ...closeReach.style, padding: 8 }}
      >
        <Icon name="xmark" size={18} color={theme.colors.ink} />
      </Button>
    </div>
  );
}

export interface FilterBarProps {
  filterItems: readonly string[];
  activeFilter: string;
  onFilterChange: (item: string) => void;
  searchValue?: string;
  onSearchChange?: (text: string) => void;
  isSearchOpen?: boolean;
  setIsSearchOpen?: (open: boolean) => void;
  placeholder?: string;
  style?: CSSProperties;
}

/** A single-choice row of chips with a search chip. */
export function FilterBar({
  filterItems,
  activeFilter,
  onFilterChange,
  searchValue = '',
  onSearchChange,
  isSearchOpen = false,
  setIsSearchOpen,
  placeholder = 'Search',
  style,
}: FilterBarProps) {
  return (
    <div
      style={{
        display: 'flex',
        flexDirection: 'row',
        alignItems: 'center',
        gap: 8,
        paddingLeft: 16,
        paddingRight: 16,
        ...style,
      }}
    >
      {isSearchOpen ? (
        <SearchField
          value={searchValue}
          onChange={onSearchChange}
          onClose={() => setIsSearchOpen?.(false)}
          placeholder={placeholder}
          textStyle={{ fontSize: 20, fontWeight: 700, letterSpacing: 0.6 }}
        />
      ) : (
        <>
          <ChipScroll style={{ flex: 1, paddingTop: 8, paddingBottom: 8 }}>
            {filterItems.map((item) => (
              <ChoiceChip
                key={item}
                label={item}
                active={item === activeFilter}
                onPress={() => onFilterChange(item)}
              />
            ))}
          </ChipScroll>
          {setIsSearchOpen && (
            <IconChip
              icon="magnifying-glass"
              size={14}
              label={placeholder}
              onPress={() => setIsSearchOpen(true)}
            />
          )}
        </>
      )}
    </div>
  );
}

export interface ChipSelectorProps<T extends string> {
  items: readonly T[];
  activeItems: readonly T[];
  onToggle: (item: T) => void;
  getLabel?: (item: T) => string;
  style?: CSSProperties;
}

/** A multiple-choice row of chips. */
export function ChipSelector<T extends string>({
  items,
  activeItems,
  onToggle,
  getLabel,
  style,
}: ChipSelectorProps<T>) {
  return (
    <ChipScroll style={{ paddingLeft: 16, paddingRight: 16, ...style }}>
      {items.map((item) => (
        <ChoiceChip
          key={item}
          label={getLabel ? getLabel(item) : item}
          active={activeItems.includes(item)}
          onPress={() => onToggle(item)}
        />
      ))}
    </ChipScroll>
  );
}
