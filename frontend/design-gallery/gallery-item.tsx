import type { ReactNode } from 'react';
import { useTheme } from '../foundation/design-system';

/** One component in one state; tests find it by its name. */
export function GalleryItem({
  name,
  children,
  width,
  height,
}: {
  name: string;
  children: ReactNode;
  width?: number;
  height?: number;
}) {
  const theme = useTheme();
  return (
    <figure
      data-gallery-item={name}
      style={{
        margin: 0,
        padding: 8,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'flex-start',
        gap: 6,
        width,
        height,
        position: 'relative',
        justifyContent: height ? 'flex-end' : undefined,
        border: `1px dashed ${theme.colors.borderFaint}`,
      }}
    >
      {children}
      <figcaption
        style={{
          fontSize: 10,
          color: theme.colors.inkMuted,
          fontFamily: theme.fonts.base,
        }}
      >
        {name}
      </figcaption>
    </figure>
  );
}

export function GallerySection({ title, children }: { title: string; children: ReactNode }) {
  const theme = useTheme();
  return (
    <section data-gallery-section={title} style={{ marginBottom: 24 }}>
      <h2
        style={{
          fontFamily: theme.fonts.base,
          color: theme.colors.ink,
          fontSize: 16,
          margin: '0 0 8px',
        }}
      >
        {title}
      </h2>
      <div
        style={{
          display: 'flex',
          flexWrap: 'wrap',
          gap: 8,
          alignItems: 'flex-start',
        }}
      >
        {children}
      </div>
    </section>
  );
}
