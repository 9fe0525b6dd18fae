// The frame of every statistics card: a card surface with a header of an engraved title and an
// optional trailing element.
import type { CSSProperties, ReactNode } from 'react';
import { useTheme } from '../../foundation/design-system';
import { toCssStyle } from '../../foundation/theme/css-style';

export function StatCard({
  title,
  trailing,
  style,
  testId,
  children,
}: {
  title: string;
  trailing?: ReactNode;
  style?: CSSProperties;
  testId?: string;
  children?: ReactNode;
}) {
  const theme = useTheme();
  return (
    <section
      aria-label={title}
      data-testid={testId}
      style={{
        borderRadius: 16,
        padding: '14px 16px',
        display: 'flex',
        flexDirection: 'column',
        minWidth: 0,
        minHeight: 0,
        ...toCssStyle(theme.cardSurface()),
        ...style,
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 10, marginBottom: 12 }}>
        <h2
          style={{
            flex: 1,
            minWidth: 0,
            margin: 0,
            fontSize: 11,
            fontWeight: 900,
            letterSpacing: 2.6,
            color: theme.colors.inkMuted,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            ...toCssStyle(theme.engrave()),
          }}
        >
          {title}
        </h2>
        {trailing}
      </div>
      {children}
    </section>
  );
}
