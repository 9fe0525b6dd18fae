import { contrastRatio, isSixDigitHex, luminanceOf, mixColors, shade } from './color-math';
import type { AccentPair, ColorSchemeName, ColorTokens } from './palette-types';
import { resolvePalette } from './palettes';
import { APP_FONT_FAMILY, HARD_TEXT_SHADOW_RADIUS_PX, PLATE_LIFT, PLATE_SHADOW_OPACITY } from './scales';

// Style records use the drawing vocabulary of the design system (shadowColor, textShadowOffset,
// translateY...); `toCssStyle` turns any of them into a style for the web view.

/** A shadow without blur, straight below its element. */
export interface HardShadowStyle {
  shadowColor: string;
  shadowOpacity: number;
  shadowRadius: 0;
  shadowOffset: { width: 0; height: number };
}

export interface TextShadowStyle {
  textShadowColor: string;
  textShadowOffset: { width: 0; height: number };
  textShadowRadius: number;
}

export interface CardSurfaceStyle extends Partial<HardShadowStyle> {
  backgroundColor: string;
  borderWidth: number;
  borderColor: string;
  elevation: 0;
  transform: [{ translateY: number }];
}

export interface ToneSurfaceStyle {
  backgroundColor: string;
  borderWidth?: number;
  borderColor?: string;
}

/** A coloured card: its surface and the colour of the text on it. */
interface CardTone {
  surface: ToneSurfaceStyle;
  textColor: string;
}

export interface Theme {
  /** The palette key asked for, kept even when the colours fell back to the default palette. */
  palette: string;
  fonts: { base: string };
  scheme: ColorSchemeName;
  colors: ColorTokens;
  accents: readonly AccentPair[];
  /** The plate: a card in the scheme's strongest contrast. */
  plate: { fill: string; ink: string; shadow: string };
  /** The accent at `index`, wrapping both ways. */
  accentAt: (index: number) => AccentPair;
  cardSurface: (depth?: number, pressed?: boolean) => CardSurfaceStyle;
  cardShadow: (color: string, offset?: number, opacity?: number) => HardShadowStyle;
  plateShadow: (color: string) => HardShadowStyle;
  cardTone: (color: string, ink?: string) => CardTone;
  shade: (hex: string, factor: number) => string;
  inkOn: (ground: string) => string;
  onGround: (color: string) => string;
  emboss: (color?: string, offset?: number) => TextShadowStyle;
  engrave: (color?: string, offset?: number) => TextShadowStyle;
}

const MIN_GROUND_CONTRAST = 3;
const ON_GROUND_STEPS = [0.15, 0.3, 0.45, 0.6, 0.75, 0.9];
const CARD_SHADOW_OPACITY = 0.9;

function hardShadow(color: string, opacity: number, offset: number): HardShadowStyle {
  return {
    shadowColor: color,
    shadowOpacity: opacity,
    shadowRadius: 0,
    shadowOffset: { width: 0, height: offset },
  };
}

/** The theme object of a palette key and scheme; build once and hand it down unchanged. */
export function buildTheme(paletteKey: string, scheme: ColorSchemeName): Theme {
  const { accents, ...colors } = resolvePalette(paletteKey)[scheme];
  const dark = scheme === 'dark';

  const [lightInk, darkInk] =
    luminanceOf(colors.ink) >= luminanceOf(colors.inkInverse)
      ? [colors.ink, colors.inkInverse]
      : [colors.inkInverse, colors.ink];

  const groundColors = new Map<string, string>();
  const onGround = (color: string): string => {
    const known = groundColors.get(color);
    if (known !== undefined) return known;
    let result = color;
    if (isSixDigitHex(color) && contrastRatio(color.trim(), colors.background) < MIN_GROUND_CONTRAST) {
      result =
        ON_GROUND_STEPS.map((t) => mixColors(color.trim(), colors.ink, t)).find(
          (mixed) => contrastRatio(mixed, colors.background) >= MIN_GROUND_CONTRAST,
        ) ?? colors.ink;
    }
    groundColors.set(color, result);
    return result;
  };

  const inkOn = (ground: string) => (luminanceOf(ground) > 0.55 ? darkInk : lightInk);

  const emboss = (color?: string, offset = 1): TextShadowStyle => ({
    textShadowColor: color ?? (dark ? colors.inkMuted : colors.inkFaint),
    textShadowOffset: { width: 0, height: offset },
    textShadowRadius: HARD_TEXT_SHADOW_RADIUS_PX,
  });

  return {
    palette: paletteKey,
    fonts: { base: APP_FONT_FAMILY },
    scheme,
    colors,
    accents,
    plate: dark
      ? { fill: colors.ink, ink: colors.background, shadow: colors.ink }
      : { fill: colors.background, ink: colors.ink, shadow: colors.shadow },
    accentAt: (index) => {
      const n = accents.length;
      const i = Math.trunc(index) || 0;
      return accents[((i % n) + n) % n]!;
    },
    cardSurface: (depth = 5, pressed = false) => ({
      backgroundColor: colors.background,
      borderWidth: 0.2,
      borderColor: colors.inkFaint,
      ...(depth > 0 && !pressed ? hardShadow(colors.shadow, CARD_SHADOW_OPACITY, depth) : {}),
      elevation: 0,
      transform: [{ translateY: pressed ? depth : 0 }],
    }),
    cardShadow: (color, offset = 4, opacity = 0.5) => hardShadow(color, opacity, offset),
    plateShadow: (color) => hardShadow(color, PLATE_SHADOW_OPACITY, PLATE_LIFT),
    cardTone: (color, ink) => {
      if (dark) return { surface: { backgroundColor: color }, textColor: ink ?? inkOn(color) };
      // Light scheme: coloured cards are outlined, in a colour that reads on the page ground.
      const isGround = color.trim().toLowerCase() === colors.background.trim().toLowerCase();
      const accent = isGround ? colors.ink : onGround(color);
      return {
        surface: {
          backgroundColor: colors.background,
          borderWidth: 1,
          borderColor: accent === colors.ink ? colors.inkFaint : accent,
        },
        textColor: accent,
      };
    },
    shade,
    inkOn,
    onGround,
    emboss,
    engrave: (color, offset) =>
      dark
        ? emboss(color ?? colors.shadow, offset ?? -1)
        : emboss(color ?? colors.backgroundRaised, offset ?? 1),
  };
}
