// The back arrow at the top left of the practice screens that lead back where they came from.
import { useTheme } from '../foundation/theme/theme-provider';

export function BackArrow({
  label,
  onPress,
  long = false,
  opacity = 1,
}: {
  label: string;
  onPress: () => void;
  /** The long arrow. */
  long?: boolean;
  opacity?: number;
}) {
  const theme = useTheme();
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      style={{
        background: 'none',
        border: 'none',
        padding: 8,
        cursor: 'pointer',
        color: theme.colors.ink,
        opacity,
      }}
    >
      <i
        aria-hidden
        className={`fa-solid fa-${long ? 'arrow-left-long' : 'arrow-left'}`}
        style={{ fontSize: 18 }}
      />
    </button>
  );
}
