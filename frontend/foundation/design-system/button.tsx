import type { ComponentPropsWithRef, CSSProperties, MouseEvent } from 'react';
import { useTheme } from '../theme/theme-provider';
import type { Theme } from '../theme/theme-object';
import { toCssStyle } from '../theme/css-style';
import { radii, typography } from '../theme/scales';
import { useTapFeedback } from './tap-feedback';

// The one pressable button of the screens. Its looks are the variants below; what a screen gives
// in `style` is its own (size, place, the surface of a chosen state) and wins over the variant.
// The look at rest is an inline style object like the rest of the design system; the pointer's
// hover is a class, because an element's own style cannot say `:hover`, and its colour comes in
// through a CSS variable. Keyboard focus keeps the engine's own `:focus-visible` ring.

export type ButtonVariant =
  'plain' | 'icon' | 'round' | 'text' | 'solid' | 'outline' | 'chip' | 'tile' | 'press' | 'choice' | 'row';

const BARE: CSSProperties = { background: 'none', border: 'none' };

/**
 * A choice raised on its hard shadow; the chosen one is pressed down by the shadow's depth onto
 * a sunken ground, its edge a little stronger.
 */
const sunkenWhenChosen = (theme: Theme, chosen: boolean): CSSProperties => ({
  borderStyle: 'solid',
  ...(chosen
    ? {
        backgroundColor: theme.colors.backgroundSunken,
        borderWidth: 0.5,
        borderColor: theme.colors.inkFaint,
        transform: 'translateY(4px)',
      }
    : {
        backgroundColor: theme.colors.background,
        borderWidth: 0.2,
        borderColor: theme.colors.borderFaint,
        ...toCssStyle(theme.cardShadow(theme.colors.shadow, 4)),
      }),
});

/** Each variant's look at rest, from the theme and whether the button is the chosen one. */
const VARIANTS: Record<ButtonVariant, (theme: Theme, chosen: boolean | undefined) => CSSProperties> = {
  /** No look of its own: its content draws it. */
  plain: () => ({ ...BARE, padding: 0 }),
  /** A glyph in ink with room around it to press. */
  icon: (theme) => ({ ...BARE, padding: 8, color: theme.colors.ink }),
  /** A glyph centred in a 46 px round button of the ground colour, raised on its shadow. */
  round: (theme) => ({
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    width: 46,
    height: 46,
    padding: 0,
    borderRadius: '50%',
    border: `0.5px solid ${theme.colors.border}`,
    backgroundColor: theme.colors.background,
    ...toCssStyle(theme.cardShadow(theme.colors.shadow, 4)),
  }),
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
  /**
   * A short upper-case action on a pill drawn in its text colour (ink unless the caller gives
   * its own `color`).
   */
  outline: (theme) => ({
    background: 'none',
    padding: '5px 12px',
    borderRadius: radii.pill,
    borderStyle: 'solid',
    borderWidth: 0.5,
    borderColor: 'currentColor',
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    fontSize: typography.size.micro,
    fontWeight: typography.weight.black,
    letterSpacing: typography.tracking.wider,
  }),
  /**
   * One of a few choices in a row: an icon and a short label. Given `chosen`, it is raised and
   * sunken when chosen; otherwise the caller gives its surface.
   */
  chip: (theme, chosen) => ({
    display: 'flex',
    alignItems: 'center',
    gap: 6,
    padding: '8px 12px',
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    fontSize: typography.size.caption,
    ...(chosen === undefined ? {} : sunkenWhenChosen(theme, chosen)),
  }),
  /**
   * A choice among tiles: a marker at the top, its words at the foot. Given `chosen`, it is
   * raised and sunken when chosen; otherwise the caller gives its surface.
   */
  tile: (theme, chosen) => ({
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
    ...(chosen === undefined ? {} : sunkenWhenChosen(theme, chosen)),
  }),
  /** A line of a list or a sheet, its content in a row across the width; the caller gives its frame. */
  row: (theme) => ({
    ...BARE,
    padding: 0,
    display: 'flex',
    alignItems: 'center',
    width: '100%',
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    textAlign: 'left',
  }),
  /** A choice in a list, its words in a row: raised, and bold and sunken when chosen. */
  choice: (theme, chosen = false) => ({
    ...BARE,
    display: 'flex',
    gap: 10,
    padding: '12px 14px',
    borderRadius: 12,
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    textAlign: 'left',
    fontWeight: chosen ? typography.weight.bold : typography.weight.regular,
    ...sunkenWhenChosen(theme, chosen),
  }),
  /**
   * A choice drawn as a centred tile on its shadow; the chosen one is pressed down onto it, bold
   * and edged in ink.
   */
  press: (theme, chosen = false) => ({
    ...BARE,
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    gap: 6,
    padding: 10,
    borderRadius: 12,
    borderStyle: 'solid',
    borderWidth: chosen ? 1 : 0.2,
    borderColor: chosen ? theme.colors.ink : theme.colors.inkFaint,
    backgroundColor: theme.colors.background,
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    fontWeight: chosen ? typography.weight.bold : typography.weight.regular,
    ...(chosen ? { transform: 'translateY(4px)' } : toCssStyle(theme.cardShadow(theme.colors.shadow, 4))),
  }),
};

// `!` lets the hover fill win over the background of the button's own style.
const HOVER_FILL_CLASS = 'enabled:hover:bg-(--button-hover-fill)!';
// Without a hover fill of its own a button dims a little under the pointer.
const HOVER_DIM_CLASS = 'enabled:hover:opacity-85';
// Pressed, a button that casts a hard shadow sinks onto it by the shadow's depth and loses it,
// as pressed cards do; a button without a shadow dims. `!` wins over the button's own style.
const PRESS_SINK_CLASS = 'enabled:active:translate-y-(--button-press-depth) enabled:active:shadow-none!';
const PRESS_DIM_CLASS = 'enabled:active:opacity-60!';

/** How far down a hard shadow (`0 4px 0 #000`) is cast, or 0 for no shadow. */
export function shadowDepth(boxShadow: CSSProperties['boxShadow']): number {
  if (typeof boxShadow !== 'string' || boxShadow === 'none') return 0;
  const offsets = /^\s*(?:inset\s+)?(-?[\d.]+)(?:px)?\s+(-?[\d.]+)(?:px)?/.exec(boxShadow);
  return offsets ? Math.max(Number(offsets[2]), 0) : 0;
}

/**
 * The classes of a button's hover and press looks. A button that draws its own keeps only its
 * hover fill, which is its own look too.
 */
function feedbackClasses(hoverFill: string | undefined, depth: number, ownFeedback: boolean): string[] {
  if (ownFeedback) return hoverFill ? [HOVER_FILL_CLASS] : [];
  return [hoverFill ? HOVER_FILL_CLASS : HOVER_DIM_CLASS, depth > 0 ? PRESS_SINK_CLASS : PRESS_DIM_CLASS];
}

interface ButtonProps extends Omit<ComponentPropsWithRef<'button'>, 'type' | 'onClick' | 'style'> {
  variant?: ButtonVariant;
  onPress?: (event: MouseEvent<HTMLButtonElement>) => void;
  /** Plays the light tap of press feedback before `onPress`. */
  feedback?: boolean;
  /** The background while the pointer is over the button (not while it is disabled). */
  hoverFill?: string;
  /**
   * The button draws its own hover and pressed looks (a card that sinks its content, a row
   * that follows the press): none of the shared ones is added.
   */
  ownFeedback?: boolean;
  type?: 'button' | 'submit';
  /**
   * The button is one of a set of choices, and the chosen one when true: it is announced as
   * pressed, and the choice variants draw it so.
   */
  chosen?: boolean;
  style?: CSSProperties;
}

export function Button({
  variant = 'plain',
  onPress,
  feedback = false,
  hoverFill,
  ownFeedback = false,
  type = 'button',
  disabled,
  chosen,
  className,
  style,
  children,
  ...rest
}: ButtonProps) {
  const theme = useTheme();
  const tap = useTapFeedback();
  const variantLook = VARIANTS[variant](theme, chosen);
  const look = { ...variantLook, ...style };
  const depth = ownFeedback ? 0 : shadowDepth(look.boxShadow);
  const classes = [...feedbackClasses(hoverFill, depth, ownFeedback), className].filter(Boolean).join(' ');
  return (
    <button
      type={type}
      disabled={disabled}
      className={classes || undefined}
      aria-pressed={chosen}
      onClick={(event) => {
        if (feedback) tap();
        onPress?.(event);
      }}
      style={{
        ...variantLook,
        cursor: disabled ? 'default' : 'pointer',
        ...(hoverFill ? { ['--button-hover-fill' as string]: hoverFill } : {}),
        ...(depth > 0 ? { ['--button-press-depth' as string]: `${depth}px` } : {}),
        ...style,
      }}
      {...rest}
    >
      {children}
    </button>
  );
}
