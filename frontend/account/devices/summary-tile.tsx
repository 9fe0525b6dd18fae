// A count over its label: the summary of the devices sheet and the filters of the history sheet.
import { useTranslation } from 'react-i18next';
import { Button, useTheme } from '../../foundation/design-system';
import { tint } from './device-kinds';

export interface SummaryTileProps {
  count: number;
  label: string;
  color: string;
  /** A tinted border in the tile's colour. */
  outlined?: boolean;
  /** Given for a filter tile: it is a toggle button, pressed in while selected. */
  onPress?: () => void;
  selected?: boolean;
  /** A count of 0 drawn faint. */
  dimZero?: boolean;
}

export function SummaryTile({ count, label, color, outlined, onPress, selected, dimZero }: SummaryTileProps) {
  const { i18n } = useTranslation();
  const theme = useTheme();
  const border = selected ? tint(color, 0x60) : outlined ? tint(color, 0x40) : theme.colors.borderFaint;
  const style = {
    flex: 1,
    minWidth: 0,
    boxSizing: 'border-box' as const,
    padding: '12px 6px',
    borderRadius: 14,
    border: `${selected ? 1.5 : 1}px solid ${border}`,
    backgroundColor: selected ? theme.colors.backgroundSunken : theme.colors.background,
    display: 'flex',
    flexDirection: 'column' as const,
    alignItems: 'center',
    gap: 4,
    fontFamily: theme.fonts.base,
    color: theme.colors.ink,
    transform: selected ? 'translateY(2px)' : undefined,
  };
  const body = (
    <>
      <span
        style={{
          fontSize: 22,
          fontWeight: 900,
          ...(dimZero && count === 0 ? { color: theme.colors.ink, opacity: 0.3 } : { color }),
        }}
      >
        {count}
      </span>
      <span
        style={{
          fontSize: 9,
          fontWeight: 700,
          letterSpacing: 1,
          color: theme.colors.inkMuted,
          textAlign: 'center',
        }}
      >
        {label.toLocaleUpperCase(i18n.language)}
      </span>
    </>
  );
  if (!onPress) return <div style={style}>{body}</div>;
  return (
    <Button aria-pressed={selected} onPress={onPress} style={style}>
      {body}
    </Button>
  );
}
