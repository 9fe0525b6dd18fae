import './icon-font';
import type { CSSProperties } from 'react';
import { toCssStyle } from '../theme/css-style';
import { useTheme } from '../theme/theme-provider';
import { Button } from './button';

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
