// Pieces shared by the capture panel and the analyzer: header buttons and the busy ring.
import type { CSSProperties } from 'react';
import { Button, useTheme } from '../foundation/design-system';

export function CloseButton({
  onClose,
  style,
}: {
  onClose: () => void;
  /** The header's button size and shape. */
  style: CSSProperties;
}) {
  const theme = useTheme();
  return (
    <Button
      aria-label="close"
      data-testid="capture-close"
      className="capture-close"
      onPress={onClose}
      style={{
        ...style,
        backgroundColor: theme.colors.danger,
        color: theme.inkOn(theme.colors.danger),
      }}
    >
      {'\u2715'}
    </Button>
  );
}

/** The round "AI" badge beside the wordmark; its class sets its pulse. */
export function AiBadge({ fill, className }: { fill: { fill: string; ink: string }; className: string }) {
  return (
    <span
      className={className}
      style={{
        width: 22,
        height: 22,
        borderRadius: 11,
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
        fontSize: 10,
        fontWeight: 700,
        backgroundColor: fill.fill,
        color: fill.ink,
      }}
    >
      AI
    </span>
  );
}
