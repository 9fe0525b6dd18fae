import type { ComponentPropsWithRef, CSSProperties, MouseEvent } from 'react';
import { useTheme } from '../theme/theme-provider';
import type { Theme } from '../theme/theme-object';
import { typography } from '../theme/scales';
import { useTapFeedback } from './tap-feedback';

// The one pressable button of the screens. Its looks are the variants below; what a screen gives
// in `style` is its own (size, place, the surface of a chosen state) and wins over the variant.
// The look at rest is an inline style object like the rest of the design system; the pointer's
// hover is a class, because an element's own style cannot say `:hover`, and its colour comes in
// through a CSS variable. Keyboard focus keeps the engine's own `:focus-visible` ring.

export type ButtonVariant = 'plain' | 'icon' | 'text' | 'solid' | 'chip' | 'tile';

const BARE: CSSProperties = { background: 'none', border: 'none' };

/** Each variant's look at rest, from the theme. */
const VARIANTS: Record<ButtonVariant, (theme: Theme) => CSSProperties> = {
  /** No look of its own: its content draws it. */
  plain: () => ({ ...BARE, padding: 0 }),
  /** A glyph in ink with room around it to press. */
  icon: (theme) => ({ ...BARE, padding: 8, color: theme.colors.ink }),
  /** A word in ink, black weight, without a frame. */
  text: (theme) => ({
    ...BARE,
    fontFamily: theme.fonts.base,
    fontWeight: typography.weight.black,
    color: theme.colors.ink,
  }),
  /** The full-width ink plate that ends a screen. */
  solid: (theme) => ({
    display: 'block',
    width: '100%',
    padding: '16px 0',
    borderRadius: 16,
    backgroundColor: theme.colors.ink,
    color: theme.colors.inkInverse,
    border: 'none',
    fontFamily: theme.fonts.base,
    fontWeight: typography.weight.black,
    letterSpacing: typography.tracking.wider,
  }),
  /** One of a few choices in a row: an icon and a short label; the caller gives its surface. */
  chip: (theme) => ({
    display: 'flex',
    alignItems: 'center',
    gap: 6,
    padding: '8px 12px',
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    fontSize: typography.size.caption,
  }),
  /** A choice among tiles: a marker at the top, its words at the foot; the caller gives its surface. */
  tile: (theme) => ({
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'flex-start',
    justifyContent: 'space-between',
    gap: 8,
    padding: 10,
    borderRadius: 12,
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    textAlign: 'left',
  }),
};

// `!` lets the hover fill win over the background of the button's own style.
const HOVER_FILL_CLASS = 'enabled:hover:bg-(--button-hover-fill)!';

interface ButtonProps extends Omit<ComponentPropsWithRef<'button'>, 'type' | 'onClick' | 'style'> {
  variant?: ButtonVariant;
  onPress?: (event: MouseEvent<HTMLButtonElement>) => void;
  /** Plays the light tap of press feedback before `onPress`. */
  feedback?: boolean;
  /** The background while the pointer is over the button (not while it is disabled). */
  hoverFill?: string;
  type?: 'button' | 'submit';
  style?: CSSProperties;
}

export function Button({
  variant = 'plain',
  onPress,
  feedback = false,
  hoverFill,
  type = 'button',
  disabled,
  className,
  style,
  children,
  ...rest
}: ButtonProps) {
  const theme = useTheme();
  const tap = useTapFeedback();
  const classes = [hoverFill ? HOVER_FILL_CLASS : undefined, className].filter(Boolean).join(' ');
  return (
    <button
      type={type}
      disabled={disabled}
      className={classes || undefined}
      onClick={(event) => {
        if (feedback) tap();
        onPress?.(event);
      }}
      style={{
        ...VARIANTS[variant](theme),
        cursor: disabled ? 'default' : 'pointer',
        ...(hoverFill ? { ['--button-hover-fill' as string]: hoverFill } : {}),
        ...style,
      }}
      {...rest}
    >
      {children}
    </button>
  );
}
