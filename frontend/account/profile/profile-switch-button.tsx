// The round button that opens the learning profiles, its label set around it on an arc.
import { Button, useTheme } from '../../foundation/design-system';
import { toCssStyle } from '../../foundation/theme/css-style';

const AREA = 78;
const BUTTON = 44;
const RADIUS = 33;
const CELL = 13;

/** The centre and turn (degrees, 0 at the top, clockwise) of each letter of an arc label. */
function arcLetterPlaces(count: number): { x: number; y: number; angle: number }[] {
  const arc = Math.min(170, 10 * count);
  return Array.from({ length: count }, (_, i) => {
    const angle = count === 1 ? 0 : -arc / 2 + (arc * i) / (count - 1);
    const radians = (angle * Math.PI) / 180;
    return { x: AREA / 2 + RADIUS * Math.sin(radians), y: AREA / 2 - RADIUS * Math.cos(radians), angle };
  });
}

export interface ProfileSwitchButtonProps {
  onPress: () => void;
  hasMultipleProfiles: boolean;
  raised?: boolean;
  /** The switch label, already upper-cased. */
  label: string;
}

export function ProfileSwitchButton({
  onPress,
  hasMultipleProfiles,
  raised = false,
  label,
}: ProfileSwitchButtonProps) {
  const theme = useTheme();
  const letters = Array.from(label);
  const places = arcLetterPlaces(letters.length);
  return (
    <Button
      onPress={onPress}
      aria-label={label}
      style={{
        position: 'relative',
        width: AREA,
        height: AREA,
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
      }}
    >
      <span
        aria-hidden
        style={{
          position: 'absolute',
          left: (AREA - BUTTON) / 2,
          top: (AREA - BUTTON) / 2,
          width: BUTTON,
          height: BUTTON,
          boxSizing: 'border-box',
          borderRadius: BUTTON / 2,
          border: `1px solid ${theme.colors.borderFaint}`,
          backgroundColor: theme.colors.background,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          ...(raised ? toCssStyle(theme.cardShadow(theme.colors.shadow, 3, 0.9)) : {}),
        }}
      >
        <i
          className={`fa-solid fa-${hasMultipleProfiles ? 'right-left' : 'plus'}`}
          style={{ fontSize: 15 }}
        />
      </span>
      {letters.map((letter, i) => (
        <span
          key={i}
          aria-hidden
          style={{
            position: 'absolute',
            left: places[i]!.x - CELL / 2,
            top: places[i]!.y - CELL / 2,
            width: CELL,
            height: CELL,
            lineHeight: `${CELL}px`,
            textAlign: 'center',
            fontSize: 8,
            fontWeight: 900,
            transform: `rotate(${places[i]!.angle}deg)`,
          }}
        >
          {letter}
        </span>
      ))}
    </Button>
  );
}
