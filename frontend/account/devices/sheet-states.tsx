// States and small controls shared by the account sheets: loading, load failure, an empty
// list, and the round button that ends a session or disconnects a browser.
import { Button, useTheme } from '../../foundation/design-system';
import { Spinner } from '../../foundation/design-system/spinner';
import { tint } from './device-kinds';

export function SheetLoading({ text }: { text: string }) {
  const theme = useTheme();
  return (
    <div
      role="status"
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 12,
        padding: '48px 16px',
        fontSize: 13,
        color: theme.colors.inkMuted,
      }}
    >
      <Spinner size={22} label={text} />
      {text}
    </div>
  );
}

export function SheetLoadFailed({ text, onRetry }: { text: string; onRetry: () => void }) {
  const theme = useTheme();
  return (
    <Button
      onPress={onRetry}
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 12,
        width: '100%',
        padding: '48px 16px',
        fontFamily: theme.fonts.base,
        fontSize: 13,
        color: theme.colors.warning,
      }}
    >
      <i aria-hidden className="fa-solid fa-triangle-exclamation" style={{ fontSize: 28 }} />
      {text}
    </Button>
  );
}

/** A faint icon over a short text, for a list with nothing in it. */
export function SheetEmpty({ icon, text }: { icon: string; text: string }) {
  const theme = useTheme();
  return (
    <div
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 10,
        padding: '32px 0 8px',
        color: theme.colors.inkMuted,
        fontSize: 13,
      }}
    >
      <i aria-hidden className={`fa-solid fa-${icon}`} style={{ fontSize: 28, opacity: 0.5 }} />
      {text}
    </div>
  );
}

/** A 32 px round button with a red x. */
export function EndButton({
  label,
  disabled,
  onPress,
}: {
  label: string;
  disabled: boolean;
  onPress?: () => void;
}) {
  const danger = useTheme().colors.danger;
  return (
    <Button
      onPress={onPress}
      disabled={disabled}
      aria-label={label}
      style={{
        width: 32,
        height: 32,
        flexShrink: 0,
        borderRadius: 16,
        border: `1px solid ${tint(danger, 0x4d)}`,
        color: danger,
        cursor: disabled ? 'default' : 'pointer',
        opacity: disabled ? 0.5 : 1,
      }}
    >
      <i aria-hidden className="fa-solid fa-xmark" />
    </Button>
  );
}
