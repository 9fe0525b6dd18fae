import './icon-font';
import type { CSSProperties, HTMLAttributes, ReactNode } from 'react';
import { toCssStyle } from '../theme/css-style';
import { useTheme } from '../theme/theme-provider';
import { useThemeLayout } from './layout-metrics';
import { Button } from './button';

type Edge = 'top' | 'right' | 'bottom' | 'left';

const safeAreaPadding = (edges: readonly Edge[], extra: Partial<Record<Edge, number>>): CSSProperties => {
  const side = (edge: Edge) => {
    const inset = edges.includes(edge) ? `env(safe-area-inset-${edge}, 0px)` : '0px';
    return `calc(${inset} + ${extra[edge] ?? 0}px)`;
  };
  return {
    paddingTop: side('top'),
    paddingRight: side('right'),
    paddingBottom: side('bottom'),
    paddingLeft: side('left'),
  };
};

export interface ScreenProps extends HTMLAttributes<HTMLDivElement> {
  edges?: readonly Edge[];
  withHorizontalPadding?: boolean;
  withTopSpacing?: boolean;
  horizontalPadding?: number;
  topSpacing?: number;
}

/** A page: fills its parent on the theme's ground, clear of the safe-area edges. */
export function Screen({
  className,
  style,
  edges = ['top', 'left', 'right'],
  withHorizontalPadding = false,
  withTopSpacing = false,
  horizontalPadding,
  topSpacing,
  ...rest
}: ScreenProps) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const horizontal = withHorizontalPadding ? (horizontalPadding ?? layout.pageHorizontalPadding) : 0;
  return (
    <div
      className={`flex flex-1 flex-col ${className ?? ''}`}
      style={{
        backgroundColor: theme.colors.background,
        ...safeAreaPadding(edges, {
          left: horizontal,
          right: horizontal,
          top: withTopSpacing ? (topSpacing ?? layout.sectionTopSpacing) : 0,
        }),
        ...style,
      }}
      {...rest}
    />
  );
}

export interface ScreenScrollViewProps extends HTMLAttributes<HTMLDivElement> {
  children?: ReactNode;
  contentContainerStyle?: CSSProperties;
  showsVerticalScrollIndicator?: boolean;
  withHorizontalPadding?: boolean;
  /** Room below the content, for the floating tab bar. */
  extraBottomPadding?: number;
}

/** A vertically scrolling page whose content ends clear of the floating tab bar. */
export function ScreenScrollView({
  children,
  className,
  contentContainerStyle,
  showsVerticalScrollIndicator = false,
  withHorizontalPadding = false,
  extraBottomPadding = 92,
  style,
  ...rest
}: ScreenScrollViewProps) {
  const layout = useThemeLayout();
  const horizontal = withHorizontalPadding ? layout.pageHorizontalPadding : 0;
  return (
    <div
      className={`min-h-0 flex-1 overflow-y-auto ${className ?? ''}`}
      style={{
        scrollbarWidth: showsVerticalScrollIndicator ? undefined : 'none',
        ...style,
      }}
      {...rest}
    >
      <div
        style={{
          paddingBottom: `calc(env(safe-area-inset-bottom, 0px) + ${extraBottomPadding}px)`,
          paddingLeft: horizontal,
          paddingRight: horizontal,
          ...contentContainerStyle,
        }}
      >
        {children}
      </div>
    </div>
  );
}

function upperCase(text: string, locale?: string): string {
  try {
    return text.toLocaleUpperCase(locale);
  } catch {
    return text.toUpperCase();
  }
}

export interface SectionTitleProps {
  title: string;
  locale?: string;
  fontSize?: number;
  showLine?: boolean;
  gapBelow?: number;
}

/** A section's heading: embossed capitals and a faint rule to the end of the row. */
export function SectionTitle({
  title,
  locale,
  fontSize = 12,
  showLine = true,
  gapBelow = 20,
}: SectionTitleProps) {
  const theme = useTheme();
  return (
    <div style={{ display: 'flex', alignItems: 'center', marginBottom: gapBelow }}>
      <h2
        style={{
          margin: 0,
          fontFamily: theme.fonts.base,
          fontSize,
          fontWeight: 900,
          letterSpacing: 1.5,
          color: theme.colors.ink,
          ...toCssStyle(theme.emboss()),
        }}
      >
        {upperCase(title, locale)}
      </h2>
      {showLine && (
        <div
          aria-hidden
          style={{
            flex: 1,
            height: 1,
            marginLeft: 12,
            backgroundColor: theme.colors.ink,
            opacity: 0.3,
          }}
        />
      )}
    </div>
  );
}

export interface EmptyStateProps {
  message: string;
  /** A name of the solid icon font, such as "inbox". */
  icon?: string;
  actionLabel?: string;
  onPressAction?: () => void;
  tone?: 'empty' | 'error';
}

/** A centred message for a page with nothing to show, or one that failed. */
export function EmptyState({ message, icon, actionLabel, onPressAction, tone = 'empty' }: EmptyStateProps) {
  const theme = useTheme();
  const emboss = toCssStyle(theme.emboss());
  const text: CSSProperties = {
    fontFamily: theme.fonts.base,
    textAlign: 'center',
    ...emboss,
  };
  return (
    <div
      role={tone === 'error' ? 'alert' : undefined}
      style={{
        flex: 1,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        paddingLeft: 40,
        paddingRight: 40,
      }}
    >
      {icon && (
        <i
          aria-hidden
          className={`fa-solid fa-${icon}`}
          style={{
            fontSize: 40,
            color: theme.colors.ink,
            opacity: 0.12,
            marginBottom: 18,
            ...emboss,
          }}
        />
      )}
      <p
        style={{
          ...text,
          margin: 0,
          fontSize: 14,
          fontWeight: 600,
          letterSpacing: 0.5,
          lineHeight: '22px',
          color: tone === 'error' ? theme.colors.danger : theme.colors.ink,
          opacity: tone === 'error' ? 0.85 : 0.4,
        }}
      >
        {message}
      </p>
      {actionLabel && onPressAction && (
        <Button
          onPress={onPressAction}
          style={{
            ...text,
            marginTop: 20,
            fontSize: 12,
            fontWeight: 900,
            letterSpacing: 1,
            color: theme.colors.ink,
            opacity: 0.7,
          }}
        >
          {actionLabel}
        </Button>
      )}
    </div>
  );
}
