import { memo, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { IS_WINDOWS_DESKTOP } from '../theme/platform-flags';
import { useTheme } from '../theme/theme-provider';
import { EngravedFilter, engravedFilterId, resolveEngravedPreset } from './engraved-filters';
import {
  charactersOf,
  fitEngravedTitle,
  isMonospaceFamily,
  measureEngravedBaselineY,
  measureEngravedBoxHeight,
  measureEngravedDropCapPull,
  measureEngravedMonospaceWidth,
  measureEngravedNaturalWidth,
  PROPORTIONAL_FAMILY,
  splitDropCapText,
} from './engraved-measure';
import { useSvgInstanceId } from './svg-ids';
import { useElementWidth } from './use-element-width';

const round2 = (value: number) => Math.round(value * 100) / 100;

/** Hidden from sight, present for screen readers and text queries. */
const visuallyHiddenStyle: CSSProperties = {
  position: 'absolute',
  width: 1,
  height: 1,
  padding: 0,
  margin: -1,
  overflow: 'hidden',
  clip: 'rect(0, 0, 0, 0)',
  whiteSpace: 'nowrap',
  border: 0,
};

function numericWeight(weight: string): number {
  if (weight === 'bold') return 700;
  const value = Number(weight);
  return Number.isFinite(value) ? value : 400;
}

interface ViewBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface EngravedTextProps {
  text: string;
  width?: number;
  height?: number;
  viewBox?: ViewBox;
  x?: number;
  y?: number;
  fontSize?: number;
  fontWeight?: string;
  fontFamily?: string;
  letterSpacing?: number;
  color?: string;
  opacity?: number;
  textAnchor?: 'start' | 'middle' | 'end';
  /** An engraved preset name; unknown names draw as `engraved-text`. */
  filterIdRef?: string;
  highlightIndices?: readonly number[];
  highlightColor?: string;
  transform?: string;
  style?: CSSProperties;
}

const DEFAULT_VIEW_BOX: ViewBox = { x: 0, y: 0, width: 160, height: 35 };

/** Text drawn with an inner shadow, as if cut into the surface. A drawing only: no layout. */
export const EngravedText = memo(function EngravedText({
  text,
  width = 160,
  height = 35,
  viewBox = DEFAULT_VIEW_BOX,
  x = 0,
  y = 25,
  fontSize = 32,
  fontWeight = '700',
  fontFamily,
  letterSpacing = 0.5,
  color,
  opacity,
  textAnchor = 'start',
  filterIdRef = 'engraved-text',
  highlightIndices,
  highlightColor,
  transform = 'rotate(0)',
  style,
}: EngravedTextProps) {
  const theme = useTheme();
  const instanceId = useSvgInstanceId();
  const family = fontFamily ?? theme.fonts.base ?? PROPORTIONAL_FAMILY;
  const fill = color ?? theme.colors.backgroundRaised;
  const { name, preset } = resolveEngravedPreset(filterIdRef);
  const factor =
    preset.kind === 'engraved' && IS_WINDOWS_DESKTOP ? Math.min(Math.max(fontSize / 32, 0.5), 1) : 1;
  const filterId = engravedFilterId(name, instanceId);
  const thicken = /courier|monospace/i.test(family) && numericWeight(fontWeight) >= 700;

  let content: ReactNode = text;
  if (highlightIndices && highlightColor) {
    const marked = new Set(highlightIndices.filter((index) => index >= 0));
    content = charactersOf(text).map((character, index) => (
      <tspan key={index} fill={marked.has(index) ? highlightColor : undefined}>
        {character}
      </tspan>
    ));
  }

  return (
    <svg
      width={width}
      height={height}
      viewBox={`${viewBox.x} ${viewBox.y} ${viewBox.width} ${viewBox.height}`}
      style={{ display: 'block', overflow: 'visible', ...style }}
      aria-hidden
    >
      <defs>
        <EngravedFilter
          id={filterId}
          alpha={preset.alpha}
          blur={preset.blur * factor}
          offset={round2(preset.offset * factor)}
        />
      </defs>
      <text
        x={x}
        y={y}
        fontSize={fontSize}
        fontWeight={fontWeight}
        fontFamily={family}
        textAnchor={textAnchor}
        fill={fill}
        opacity={opacity}
        transform={transform}
        letterSpacing={`${letterSpacing}px`}
        filter={`url(#${filterId})`}
        style={{ whiteSpace: 'pre' }}
        {...(thicken
          ? {
              stroke: fill,
              strokeWidth: round2(0.022 * fontSize),
              paintOrder: 'stroke',
            }
          : {})}
      >
        {content}
      </text>
    </svg>
  );
});

/**
 * Whether a view `width` wide is sized by the label itself: within 2 px of a width the label
 * draws when nothing limits it (`ownWidths`: before its room is known, and whole once it
 * is). Such a width is not room the label was given, so it must not constrain the label. A
 * label fitted to a narrower room draws exactly that room, so the comparison is never with
 * what it drew last: that would read every later report of the same room as the label's own
 * size and undo the fitting.
 */
const sizedByLabel = (width: number, ownWidths: readonly number[]) =>
  ownWidths.some((own) => Math.abs(width - own) <= 2);

/** The widths a line draws when nothing limits it: before its room is known, and whole. */
const useOwnWidths = (line: FittedLineProps) => [
  useFittedLine({ ...line, availableWidth: undefined }).drawnWidth,
  useFittedLine({ ...line, availableWidth: Number.POSITIVE_INFINITY }).drawnWidth,
];

/**
 * The width a label's own view is laid out at. Widths below one character are ignored; a
 * width the label itself gives its view clears the measurement.
 */
function useAvailableWidth(minimum: number, fixedWidth: number | undefined) {
  const [measured, setMeasured] = useState<number | undefined>(undefined);
  const ownWidthsRef = useRef<readonly number[]>([]);
  const viewRef = useElementWidth<HTMLDivElement>((width) => {
    if (width < minimum) return;
    setMeasured(sizedByLabel(width, ownWidthsRef.current) ? undefined : width);
  }, fixedWidth === undefined);
  return { viewRef, measured, ownWidthsRef };
}

interface DropCapStyle {
  fontSize?: number;
  color?: string;
  fontFamily?: string;
  gap?: number;
  fontWeight?: string;
  letterSpacing?: number;
  opacity?: number;
  filterIdRef?: string;
}

export interface EngravedLabelProps {
  text: string;
  variant?: 'title' | 'dropCap';
  fontSize: number;
  color?: string;
  fontWeight?: string;
  fontFamily?: string;
  letterSpacing?: number;
  opacity?: number;
  filterIdRef?: string;
  maxWidth?: number;
  minScale?: number;
  /** Extra room drawn around the text on every side. */
  inkBleed?: number;
  textAnchor?: 'start' | 'middle' | 'end';
  highlightIndices?: readonly number[];
  highlightColor?: string;
  dropCapStyle?: DropCapStyle;
  locale?: string;
  accessible?: boolean;
  accessibilityLabel?: string;
  style?: CSSProperties;
}

interface FittedLineProps {
  text: string;
  fontSize: number;
  family: string;
  fontWeight?: string;
  letterSpacing: number;
  color?: string;
  opacity?: number;
  filterIdRef?: string;
  availableWidth: number | undefined;
  minScale: number;
  inkBleed: number;
  textAnchor: 'start' | 'middle' | 'end';
  highlightIndices?: readonly number[];
  highlightColor?: string;
}

/** The drawn size of a fitted line. */
function useFittedLine(props: FittedLineProps) {
  const { text, fontSize, family, fontWeight, letterSpacing, availableWidth, minScale } = props;
  const natural = measureEngravedNaturalWidth(text, fontSize, family, fontWeight, letterSpacing);
  const fit = fitEngravedTitle({
    text,
    fontSize,
    monospaced: isMonospaceFamily(family),
    letterSpacing,
    naturalWidth: natural,
    availableWidth,
    minScale,
  });
  const boxHeight = measureEngravedBoxHeight(fontSize);
  return {
    fit,
    boxHeight,
    baseline: measureEngravedBaselineY(fontSize),
    drawnWidth: fit.drawWidth + 2 * props.inkBleed,
  };
}

function FittedLine(props: FittedLineProps & { line: ReturnType<typeof useFittedLine> }) {
  const { line, inkBleed, textAnchor } = props;
  const { fit, boxHeight, baseline } = line;
  const x = textAnchor === 'middle' ? fit.viewBoxWidth / 2 : textAnchor === 'end' ? fit.viewBoxWidth : 0;
  return (
    <EngravedText
      text={fit.text}
      width={fit.drawWidth + 2 * inkBleed}
      height={boxHeight + 2 * inkBleed}
      viewBox={{
        x: -inkBleed,
        y: -inkBleed,
        width: fit.viewBoxWidth + 2 * inkBleed,
        height: boxHeight + 2 * inkBleed,
      }}
      x={x}
      y={baseline}
      fontSize={props.fontSize}
      fontWeight={props.fontWeight}
      fontFamily={props.family}
      letterSpacing={props.letterSpacing}
      color={props.color}
      opacity={props.opacity}
      textAnchor={textAnchor}
      filterIdRef={props.filterIdRef}
      highlightIndices={props.highlightIndices}
      highlightColor={props.highlightColor}
    />
  );
}

function AccessibleText({ label, accessible }: { label: string; accessible: boolean }) {
  return (
    <span style={visuallyHiddenStyle} aria-hidden={accessible ? undefined : true}>
      {label}
    </span>
  );
}

/** A one-line engraved label that fits its width: whole, shrunk, or cut with an ellipsis. */
export const EngravedLabel = memo(function EngravedLabel(props: EngravedLabelProps) {
  return props.variant === 'dropCap' ? <DropCapLabel {...props} /> : <TitleLabel {...props} />;
});

function useLabelBasics(props: EngravedLabelProps) {
  const theme = useTheme();
  return {
    family: props.fontFamily ?? theme.fonts.base ?? PROPORTIONAL_FAMILY,
    fontSize: Math.max(props.fontSize, 1),
    letterSpacing: props.letterSpacing ?? 0.5,
    minScale: props.minScale ?? 0.75,
    inkBleed: props.inkBleed ?? 0,
    textAnchor: props.textAnchor ?? 'start',
    accessible: props.accessible ?? true,
    label: props.accessibilityLabel ?? props.text,
  };
}

function TitleLabel(props: EngravedLabelProps) {
  const basics = useLabelBasics(props);
  const lineProps = (availableWidth: number | undefined): FittedLineProps => ({
    ...props,
    ...basics,
    availableWidth,
  });
  const { viewRef, measured, ownWidthsRef } = useAvailableWidth(0.68 * basics.fontSize, props.maxWidth);
  const available = props.maxWidth ?? measured;
  const line = useFittedLine(lineProps(available));
  const ownWidths = useOwnWidths(lineProps(undefined));
  useLayoutEffect(() => {
    ownWidthsRef.current = ownWidths;
  });

  return (
    <div
      ref={viewRef}
      data-engraved-label=""
      style={{
        position: 'relative',
        display: 'flex',
        minWidth: 0,
        maxWidth: props.maxWidth,
        justifyContent:
          basics.textAnchor === 'middle' ? 'center' : basics.textAnchor === 'end' ? 'flex-end' : 'flex-start',
        ...props.style,
      }}
    >
      <FittedLine {...lineProps(available)} line={line} />
      <AccessibleText label={basics.label} accessible={basics.accessible} />
    </div>
  );
}

function DropCapLabel(props: EngravedLabelProps) {
  const basics = useLabelBasics(props);
  const capStyle = props.dropCapStyle ?? {};
  const { cap, rest } = splitDropCapText(props.text, props.locale);
  const capSize = Math.max(capStyle.fontSize ?? basics.fontSize, 1);
  const capFamily = capStyle.fontFamily ?? basics.family;
  const capWidth = isMonospaceFamily(capFamily) ? measureEngravedMonospaceWidth(cap, capSize) : 0.6 * capSize;
  const capBox = measureEngravedBoxHeight(capSize);
  const capBaseline = measureEngravedBaselineY(capSize);
  const pull = measureEngravedDropCapPull(cap, capSize, capStyle.gap);
  const overhang = 0.12 * capSize;

  // As for a title: a row as wide as it draws with nothing limiting it is sized by its content.
  const [rowWidth, setRowWidth] = useState<number | undefined>(undefined);
  const rowOwnWidthsRef = useRef<readonly number[]>([]);
  const rowRef = useElementWidth<HTMLDivElement>((width) => {
    if (width <= 0) return;
    setRowWidth(sizedByLabel(width, rowOwnWidthsRef.current) ? undefined : width);
  });

  // Before the row is laid out, the row's widest possible width stands in for its width.
  const capRoom = capWidth - pull;
  const rowRoom = rowWidth ?? props.maxWidth;
  const restAvailable = rowRoom === undefined ? undefined : Math.max(rowRoom - capRoom, 1);
  const restProps: FittedLineProps = {
    ...props,
    ...basics,
    text: rest,
    availableWidth: restAvailable,
  };
  const restLine = useFittedLine(restProps);
  const rowOwnWidths = useOwnWidths(restProps).map((rest) => capRoom + rest);

  useLayoutEffect(() => {
    rowOwnWidthsRef.current = rowOwnWidths;
  });

  const capShift = Math.max(restLine.baseline - capBaseline, 0);
  const restShift = Math.max(capBaseline - restLine.baseline, 0);
  const rowHeight = Math.max(capShift + capBox, restShift + restLine.boxHeight + 2 * basics.inkBleed);
  const commonBaseline = Math.max(capBaseline, restLine.baseline);
  const restDepth = restLine.boxHeight - restLine.baseline;

  return (
    <div
      ref={rowRef}
      data-engraved-label=""
      style={{
        position: 'relative',
        display: 'flex',
        alignItems: 'flex-start',
        minWidth: 0,
        maxWidth: props.maxWidth,
        marginBottom: -(rowHeight - commonBaseline - restDepth),
        ...props.style,
      }}
    >
      <EngravedText
        text={cap}
        width={capWidth + overhang}
        height={capBox}
        viewBox={{
          x: -overhang,
          y: 0,
          width: capWidth + overhang,
          height: capBox,
        }}
        x={0}
        y={capBaseline}
        fontSize={capSize}
        fontWeight={capStyle.fontWeight ?? props.fontWeight}
        fontFamily={capFamily}
        letterSpacing={capStyle.letterSpacing ?? basics.letterSpacing}
        color={capStyle.color ?? props.color}
        opacity={capStyle.opacity ?? props.opacity}
        filterIdRef={capStyle.filterIdRef ?? props.filterIdRef}
        style={{ marginLeft: -overhang, marginTop: capShift, flexShrink: 0 }}
      />
      <div style={{ marginLeft: -pull, marginTop: restShift, minWidth: 0 }}>
        <FittedLine {...restProps} line={restLine} />
      </div>
      <AccessibleText label={basics.label} accessible={basics.accessible} />
    </div>
  );
}

export interface CardLabelProps {
  text: string;
  fontSize?: number;
  color?: string;
  fontWeight?: string;
  letterSpacing?: number;
  opacity?: number;
  /** The label's maximum width. */
  width?: number;
  align?: 'start' | 'middle' | 'end';
  minScale?: number;
  filterIdRef?: string;
  fontFamily?: string;
  style?: CSSProperties;
}

/** The common label of cards: a fitting engraved title. */
export const CardLabel = memo(function CardLabel({
  text,
  fontSize = 12,
  color,
  fontWeight = '700',
  letterSpacing = 0.5,
  opacity,
  width,
  align = 'start',
  minScale = 0.6,
  filterIdRef = 'engraved-text-65',
  fontFamily,
  style,
}: CardLabelProps) {
  const theme = useTheme();
  return (
    <div
      style={{
        display: 'flex',
        minWidth: 0,
        justifyContent: align === 'middle' ? 'center' : align === 'end' ? 'flex-end' : 'flex-start',
        ...style,
      }}
    >
      <EngravedLabel
        text={text}
        variant="title"
        fontSize={fontSize}
        color={color ?? theme.colors.ink}
        fontWeight={fontWeight}
        letterSpacing={letterSpacing}
        opacity={opacity}
        maxWidth={width}
        minScale={minScale}
        filterIdRef={filterIdRef}
        fontFamily={fontFamily}
        textAnchor={align}
      />
    </div>
  );
});

/** A faint label over its value. */
export function InfoRow({ label, value }: { label: string; value: string }) {
  return (
    <div style={{ paddingTop: 12, paddingBottom: 12 }}>
      <CardLabel text={label} fontSize={12} fontWeight="400" opacity={0.3} />
      <CardLabel text={value} fontSize={14} fontWeight="600" style={{ marginTop: 2 }} />
    </div>
  );
}
