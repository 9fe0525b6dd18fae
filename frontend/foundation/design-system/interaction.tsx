import { useQueryClient } from '@tanstack/react-query';
import { useCallback, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { useTheme } from '../theme/theme-provider';
import { measureProportionalTextWidth } from './engraved-measure';
import { useElementWidth } from './use-element-width';
import { Button } from './button';

import { useTapFeedback } from './tap-feedback';

export { useTapFeedback };

// Small pieces many screens share: press feedback, pressable cards, fitted font sizes, the
// learner's name and initial, word routes, pull-to-refresh and text placeholders.

/** How far a pressed card moves down, onto its shadow. */
export const CARD_PRESS_DEPTH = 4;

/** Press state of a card: while pressed it drops its shadow and sinks by its depth. */
export function useCardPress() {
  const [isPressed, setIsPressed] = useState(false);
  const tap = useTapFeedback();
  const onPressIn = useCallback(() => {
    setIsPressed(true);
    tap();
  }, [tap]);
  const onPressOut = useCallback(() => setIsPressed(false), []);
  const liftStyle = useCallback(
    (style: CSSProperties = {}): CSSProperties =>
      isPressed ? { transform: `translateY(${CARD_PRESS_DEPTH}px)` } : style,
    [isPressed],
  );
  return { onPressIn, onPressOut, liftStyle, isPressed };
}

export interface PressableCardProps {
  onPress?: () => void;
  disabled?: boolean;
  style?: CSSProperties;
  accessibilityLabel?: string;
  children: (liftStyle: (style?: CSSProperties) => CSSProperties) => ReactNode;
}

/** A pressable whose content sinks onto its shadow while pressed. */
export function PressableCard({
  onPress,
  disabled,
  style,
  accessibilityLabel,
  children,
}: PressableCardProps) {
  const { onPressIn, onPressOut, liftStyle } = useCardPress();
  return (
    <Button
      ownFeedback
      onPress={onPress}
      disabled={disabled}
      aria-label={accessibilityLabel}
      onPointerDown={disabled ? undefined : onPressIn}
      onPointerUp={onPressOut}
      onPointerLeave={onPressOut}
      onPointerCancel={onPressOut}
      style={{
        display: 'block',
        textAlign: 'inherit',
        font: 'inherit',
        color: 'inherit',
        cursor: disabled ? 'default' : 'pointer',
        ...style,
      }}
    >
      {children(liftStyle)}
    </Button>
  );
}

/** The width a text takes at a font size, letter spacing left out. */
export type TextAdvance = (text: string, fontSize: number) => number;

/** The advance of the monospaced base font: 0.6 em per character. */
const monospaceAdvance: TextAdvance = (text, fontSize) => Array.from(text).length * 0.6 * fontSize;

/**
 * The largest whole font size, from `size` down to `minSize`, at which the text with its letter
 * spacing fits a laid-out width with a pixel to spare: a text that fills its box to the last
 * fraction is cut by the engine's rounding of each glyph.
 */
export function fittedFontSize(
  text: string,
  width: number | undefined,
  options: { size: number; minSize: number; tracking?: number },
  advance: TextAdvance = monospaceAdvance,
): number {
  const n = Array.from(text).length;
  if (width === undefined || n === 0) return options.size;
  const room = width - 1 - n * (options.tracking ?? 0);
  for (let size = options.size; size > options.minSize; size -= 1) {
    if (advance(text, size) <= room) return size;
  }
  return options.minSize;
}

/** The advance of text in the font an element is drawn in, as the web engine measures it. */
function advanceIn(element: HTMLElement | null): TextAdvance {
  if (!element || typeof getComputedStyle !== 'function') return monospaceAdvance;
  const style = getComputedStyle(element);
  const family = style.fontFamily;
  const weight = style.fontWeight || '400';
  if (!family) return monospaceAdvance;
  return (text, fontSize) =>
    measureProportionalTextWidth(text, fontSize, family, weight) ?? monospaceAdvance(text, fontSize);
}

/** A font size fitted to the width of the element that carries `ref`, in that element's font. */
export function useFittedFontSize(
  text: string,
  options: { size: number; minSize: number; tracking?: number },
) {
  const [box, setBox] = useState<{ width: number; advance: TextAdvance } | undefined>(undefined);
  const element = useRef<HTMLElement | null>(null);
  const ref = useElementWidth<HTMLElement>((measured) => {
    setBox((current) =>
      current?.width === measured ? current : { width: measured, advance: advanceIn(element.current) },
    );
  });
  const onLayout = useCallback(
    (node: HTMLElement | null) => {
      element.current = node;
      ref.current = node;
    },
    [ref],
  );
  const { size, minSize, tracking } = options;
  const fontSize = useMemo(
    () => fittedFontSize(text, box?.width, { size, minSize, tracking }, box?.advance),
    [text, box, size, minSize, tracking],
  );
  return { fontSize, onLayout };
}

// The learner's display name and initial are the navigation's (the tab bar shows them).
export { resolveDisplayName, resolveInitial } from '../navigation/user-initial';

const upper = (text: string, locale?: string) => {
  try {
    return text.toLocaleUpperCase(locale);
  } catch {
    return text.toUpperCase();
  }
};
const lower = (text: string, locale?: string) => {
  try {
    return text.toLocaleLowerCase(locale);
  } catch {
    return text.toLowerCase();
  }
};

/** Each word capitalised for the locale; runs of blanks are kept. */
export function toGreetingCase(text: string, locale?: string): string {
  return text
    .split(' ')
    .map((word) => {
      if (!word) return word;
      const [first = '', ...rest] = Array.from(word);
      return upper(first, locale) + lower(rest.join(''), locale);
    })
    .join(' ');
}

/** Pull-to-refresh: refetches every active query. */
export function useRefreshControlProps() {
  const queryClient = useQueryClient();
  const theme = useTheme();
  const [refreshing, setRefreshing] = useState(false);
  const running = useRef(false);
  const onRefresh = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    setRefreshing(true);
    try {
      await queryClient.refetchQueries({ type: 'active' });
    } catch {
      // a failed refresh leaves the screens with what they had
    } finally {
      running.current = false;
      setRefreshing(false);
    }
  }, [queryClient]);
  return {
    refreshing,
    onRefresh,
    tintColor: theme.colors.ink,
    colors: [theme.colors.ink],
    progressBackgroundColor: theme.colors.backgroundRaised,
  };
}

/** The bars of a text placeholder: one per word. */
export function skeletonBars(text: string, fontSize: number): { width: number; height: number }[] {
  return text
    .split(/\s+/)
    .filter(Boolean)
    .map((word) => ({
      width: Math.max(Array.from(word).length * 0.6 * fontSize, 10),
      height: Math.round(0.62 * fontSize),
    }));
}

/** A placeholder shaped like a line of text while the real one loads. */
export function SkeletonText({
  text,
  style,
  color,
}: {
  text: string;
  style?: CSSProperties;
  color?: string;
}) {
  const theme = useTheme();
  const fontSize = typeof style?.fontSize === 'number' ? style.fontSize : 15;
  const lineHeight = typeof style?.lineHeight === 'number' ? style.lineHeight : 1.5 * fontSize;
  return (
    <div
      aria-hidden
      style={{
        ...style,
        display: 'flex',
        flexWrap: 'wrap',
        alignItems: 'center',
        columnGap: 0.6 * fontSize,
        rowGap: lineHeight - fontSize,
        minHeight: lineHeight,
      }}
    >
      {skeletonBars(text, fontSize).map((bar, index) => (
        <span
          key={index}
          style={{
            width: bar.width,
            height: bar.height,
            borderRadius: 3,
            backgroundColor: color ?? theme.colors.ink,
            opacity: 0.28,
          }}
        />
      ))}
    </div>
  );
}
