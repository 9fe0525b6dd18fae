import { motion } from 'motion/react';
import { useState, type CSSProperties } from 'react';
import { toCssStyle } from '../theme/css-style';
import { useTheme } from '../theme/theme-provider';
import { useReducedMotion } from '../theme/use-reduced-motion';
import { EngravedLabel } from './engraved-text';
import {
  measureEngravedBaselineY,
  measureEngravedCapHeight,
  measureEngravedInkCenterOffsetX,
} from './engraved-measure';
import { Button } from './button';

/** A springy entrance close to a loose spring with little friction. */
const BADGE_SPRING = { type: 'spring', stiffness: 230, damping: 10 } as const;

const RING: CSSProperties = {
  position: 'absolute',
  borderRadius: '50%',
  boxSizing: 'border-box',
};

/** The unread count in a red dot; nothing at all for zero. */
export function NotificationBadge({ count, style }: { count: number; style?: CSSProperties }) {
  const theme = useTheme();
  const reducedMotion = useReducedMotion();
  if (count === 0) return null;
  const danger = theme.colors.danger;
  return (
    <motion.div
      initial={reducedMotion ? false : { scale: 0 }}
      animate={{ scale: 1 }}
      transition={BADGE_SPRING}
      role="status"
      style={{
        width: 24,
        height: 24,
        borderRadius: 12,
        backgroundColor: danger,
        color: theme.inkOn(danger),
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        fontFamily: theme.fonts.base,
        fontWeight: 700,
        fontSize: 12,
        ...style,
      }}
    >
      {count}
    </motion.div>
  );
}

export interface AvatarBadgeProps {
  letter: string;
  badgeSize?: number;
  fontSize?: number;
  color?: string;
  bgColor?: string;
  filter?: string;
  relief?: 'cut' | 'raised';
  fontFamily?: string;
  notificationCount?: number;
  onNotificationPress?: () => void;
  onPressIn?: () => void;
}

/** The learner's initial on a round badge, with the unread count at its top right. */
export function AvatarBadge({
  letter,
  badgeSize = 40,
  fontSize = 20,
  color,
  bgColor,
  filter = 'inner-light-engraved',
  relief = 'cut',
  fontFamily,
  notificationCount = 0,
  onNotificationPress,
  onPressIn,
}: AvatarBadgeProps) {
  const theme = useTheme();
  const [pressed, setPressed] = useState(false);
  const dark = theme.scheme === 'dark';
  const raisedOnDark = relief === 'raised' && dark;
  const family = fontFamily ?? theme.fonts.base;

  const ground = bgColor ?? (raisedOnDark ? theme.plate.fill : theme.colors.background);
  const letterColor = color ?? (raisedOnDark ? theme.plate.ink : theme.colors.ink);
  const quietCut = color === undefined && !dark && relief === 'cut';

  const shadow =
    relief === 'raised' && !pressed
      ? toCssStyle(
          dark ? theme.plateShadow(theme.plate.shadow) : theme.cardShadow(theme.colors.shadow, 3, 0.9),
        )
      : {};
  const ringWidth = Math.max(2, Math.round(0.075 * badgeSize));
  const letterTop =
    badgeSize / 2 - (measureEngravedBaselineY(fontSize) - measureEngravedCapHeight(fontSize, family) / 2);
  const pressable = onNotificationPress !== undefined;

  return (
    <Button
      ownFeedback
      aria-label="Avatar ve Bildirimler"
      onPointerDown={() => {
        if (!pressable) return;
        setPressed(true);
        onPressIn?.();
      }}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      onPress={onNotificationPress}
      data-pressed={pressed || undefined}
      style={{
        position: 'relative',
        width: badgeSize,
        height: badgeSize,
        borderRadius: badgeSize / 2,
        backgroundColor: ground,
        boxSizing: 'border-box',
        cursor: pressable ? 'pointer' : 'default',
        opacity: pressed ? 0.7 : 1,
        ...shadow,
      }}
    >
      {!raisedOnDark && (
        <>
          <span
            aria-hidden
            data-ring="outer"
            style={{
              ...RING,
              inset: 0,
              border: `${ringWidth}px solid ${relief === 'raised' ? theme.colors.border : 'rgba(0,0,0,0.45)'}`,
            }}
          />
          <span
            aria-hidden
            data-ring="inner"
            style={{
              ...RING,
              inset: ringWidth,
              border: `1px solid ${theme.colors.borderFaint}`,
            }}
          />
        </>
      )}
      <span
        style={{
          position: 'absolute',
          left: 0,
          top: letterTop,
          width: badgeSize,
          display: 'flex',
          justifyContent: 'center',
          transform: `translateX(${measureEngravedInkCenterOffsetX(letter, fontSize, family)}px)`,
        }}
      >
        <EngravedLabel
          text={letter}
          fontSize={fontSize}
          fontWeight="700"
          fontFamily={family}
          color={letterColor}
          maxWidth={badgeSize}
          filterIdRef={quietCut ? 'engraved-text-65' : filter}
          opacity={quietCut ? 0.5 : 0.7}
          textAnchor="middle"
          accessible={false}
        />
      </span>
      {notificationCount > 0 && (
        <NotificationBadge count={notificationCount} style={{ position: 'absolute', top: -6, right: -8 }} />
      )}
    </Button>
  );
}
