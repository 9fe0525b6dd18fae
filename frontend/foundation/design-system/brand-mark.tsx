import { memo, useMemo, type CSSProperties } from 'react';
import { useTheme } from '../theme/theme-provider';
import { BrandMarkGeometry, buildBrandMarkSvg, resolveBrandMark, type BrandMarkVariant } from './brand-marks';
import { markBoxStyle, WORDMARK, wordmarkStyles } from './brand-mark-styles';
import { useSvgInstanceId } from './svg-ids';

type VariantProp = string | BrandMarkVariant;

const toVariant = (variant: VariantProp | undefined): BrandMarkVariant =>
  typeof variant === 'object' ? variant : resolveBrandMark(variant ?? '');

/** SVG text from our own builder; every value in it is escaped or numeric. */
function SvgFromText({
  svg,
  size,
  style,
  label,
}: {
  svg: string;
  size: number;
  style?: CSSProperties;
  label?: string;
}) {
  return (
    <div
      role={label ? 'img' : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
      style={{ ...markBoxStyle(size), ...style }}
      dangerouslySetInnerHTML={{ __html: svg }}
    />
  );
}

export interface BrandMarkProps {
  size: number;
  /** A brand-mark key or a variant record; an unknown key draws the ink mark. */
  variant?: VariantProp;
  cornerRadius?: number;
  style?: CSSProperties;
}

/** The product mark on its tile. */
export const BrandMark = memo(function BrandMark({ size, variant, cornerRadius, style }: BrandMarkProps) {
  const theme = useTheme();
  const idSuffix = useSvgInstanceId();
  const resolved = toVariant(variant);
  const svg = useMemo(
    () =>
      buildBrandMarkSvg({
        variant: resolved,
        size,
        fontFamily: theme.fonts.base,
        cornerRadius: cornerRadius ?? size * BrandMarkGeometry.TILE_RADIUS_RATIO,
        idSuffix,
      }),
    [resolved, size, theme.fonts.base, cornerRadius, idSuffix],
  );
  return <SvgFromText svg={svg} size={size} style={style} label="Korvel" />;
});

export interface BrandGlyphProps {
  size: number;
  variant?: VariantProp;
  /** Replaces the letter colour, on both halves of a split mark. */
  glyphColor?: string;
  style?: CSSProperties;
}

/** The letter of the mark alone, with its lips, on no tile. */
export const BrandGlyph = memo(function BrandGlyph({ size, variant, glyphColor, style }: BrandGlyphProps) {
  const theme = useTheme();
  const idSuffix = useSvgInstanceId();
  const base = toVariant(variant);
  const svg = useMemo(() => {
    const recoloured: BrandMarkVariant =
      glyphColor === undefined
        ? base
        : {
            ...base,
            die: glyphColor,
            ...(base.dieRight !== undefined ? { dieRight: glyphColor } : {}),
          };
    return buildBrandMarkSvg({
      variant: recoloured,
      size,
      fontFamily: theme.fonts.base,
      withGround: false,
      idSuffix,
    });
  }, [base, glyphColor, size, theme.fonts.base, idSuffix]);
  return <SvgFromText svg={svg} size={size} style={style} />;
});

export interface BrandWordmarkProps {
  fontSize: number;
  color: string;
  style?: CSSProperties;
}

function WordmarkText({ style, secondStyle }: { style: CSSProperties; secondStyle: CSSProperties }) {
  return (
    <span style={style}>
      {WORDMARK[0]}
      <span style={secondStyle}>{WORDMARK[1]}</span>
      {WORDMARK.slice(2)}
    </span>
  );
}

/** The product name with its lip: a faded copy a little lower, behind it. */
export const BrandWordmark = memo(function BrandWordmark({ fontSize, color, style }: BrandWordmarkProps) {
  const theme = useTheme();
  const boxes = wordmarkStyles({ fontSize, color, scheme: theme.scheme, fontFamily: theme.fonts.base });
  return (
    <div style={{ ...boxes.outer, ...style }}>
      <div aria-hidden data-wordmark-lip="" style={boxes.lip}>
        <WordmarkText style={boxes.text} secondStyle={boxes.second} />
      </div>
      <div style={boxes.front}>
        <WordmarkText style={boxes.text} secondStyle={boxes.second} />
      </div>
    </div>
  );
});
