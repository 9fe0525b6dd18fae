// The back arrow at the top left of the practice screens that lead back where they came from.
import { Button } from '../foundation/design-system';
import { Icon } from '../foundation/design-system/icon';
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
    <Button variant="icon" aria-label={label} onPress={onPress} style={{ opacity }}>
      <Icon name={long ? 'arrow-left-long' : 'arrow-left'} size={18} color={theme.colors.ink} />
    </Button>
  );
}
