// The one frame of the board's cards: an accent-toned (or paper) surface with a hard shadow in
// the accent's fill, a small title row, and the card-press lift when it is a button.
import { useMemo, type CSSProperties, type ReactNode } from 'react';
import { Button, typography, useTheme, withAlpha } from '../../foundation/design-system';
import { useCardPress } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';

export interface BoardAccent {
  surface: CSSProperties;
  /** Text colour on the card. */
  ink: string;
  /** Text colour on a ground of `ink`. */
  onInk: string;
  /** The accent's own colour, readable on the page ground. */
  fill: string;
  /** The ink with a two-digit hexadecimal opacity appended ("22" is about 13%). */
  withAlpha: (hex: string) => string;
}

/** The colours of accent `index` for a card, or for a paper card on the plate. */
export function useBoardAccent(index: number, paper = false): BoardAccent {
  const theme = useTheme();
  return useMemo(() => {
    const accent = theme.accentAt(index);
    const fill = theme.scheme === 'dark' ? accent.fill : theme.onGround(accent.fill);
    const tone = paper
      ? { surface: { backgroundColor: theme.plate.fill }, textColor: theme.plate.ink }
      : theme.cardTone(accent.fill);
    const ink = tone.textColor;
    const alpha = (hex: string) =>
      /^#[0-9a-f]{6}$/i.test(ink) ? `${ink}${hex}` : withAlpha(ink, parseInt(hex, 16) / 255);
    return {
      surface: toCssStyle(tone.surface),
      ink,
      onInk: theme.inkOn(ink),
      fill,
      withAlpha: alpha,
    };
  }, [theme, index, paper]);
}

export interface BoardCardProps {
  accentIndex: number;
  title: string;
  trailing?: ReactNode;
  onPress?: () => void;
  accessibilityLabel?: string;
  style?: CSSProperties;
  paper?: boolean;
  children?: ReactNode;
  testId?: string;
}

export function BoardCard({
  accentIndex,
  title,
  trailing,
  onPress,
  accessibilityLabel,
  style,
  paper = false,
  children,
  testId,
}: BoardCardProps) {
  const theme = useTheme();
  const accent = useBoardAccent(accentIndex, paper);
  const press = useCardPress();
  const shadow = press.isPressed ? {} : toCssStyle(theme.cardShadow(accent.fill, 4, 0.5));
  const frame: CSSProperties = {
    display: 'flex',
    flexDirection: 'column',
    borderRadius: 16,
    padding: '18px 20px',
    color: accent.ink,
    fontFamily: theme.fonts.base,
    textAlign: 'left',
    ...accent.surface,
    ...shadow,
    ...press.liftStyle(),
    ...style,
  };
  const content = (
    <>
      <div style={{ display: 'flex', alignItems: 'center', gap: 10, minWidth: 0 }}>
        <span
          data-card-title=""
          style={{
            flex: 1,
            minWidth: 0,
            fontSize: typography.size.micro,
            fontWeight: 900,
            letterSpacing: 2.2,
            opacity: 0.72,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
          }}
        >
          {title}
        </span>
        {trailing}
      </div>
      {children}
    </>
  );
  if (!onPress) {
    return (
      <section aria-label={accessibilityLabel ?? title} data-testid={testId} style={frame}>
        {content}
      </section>
    );
  }
  return (
    <Button
      ownFeedback
      aria-label={accessibilityLabel}
      data-testid={testId}
      onPress={onPress}
      onPointerDown={press.onPressIn}
      onPointerUp={press.onPressOut}
      onPointerLeave={press.onPressOut}
      onPointerCancel={press.onPressOut}
      style={{ ...frame, font: 'inherit' }}
    >
      {content}
    </Button>
  );
}
