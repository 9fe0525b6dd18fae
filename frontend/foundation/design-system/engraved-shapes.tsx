import { memo, type CSSProperties, type ReactNode } from 'react';
import { useTheme } from '../theme/theme-provider';
import { EngravedShapeFilters, shapeFilterUrl, type EngravedPresetName } from './engraved-filters';
import {
  isMonospaceFamily,
  measureEngravedMonospaceWidth,
  PROPORTIONAL_FAMILY,
  charactersOf,
} from './engraved-measure';
import { useSvgInstanceId } from './svg-ids';

// Shapes cut into the surface with the same inner shadow as engraved text. Each drawing
// carries its filters under ids of its own instance.

const clamp = (value: number, min: number, max: number) => Math.min(Math.max(value, min), max);
const SVG_BLOCK: CSSProperties = { display: 'block', overflow: 'visible' };

const RING_FILTERS: readonly EngravedPresetName[] = [
  'engraved-text-65',
  'engraved-text-100',
  'inner-light-engraved',
];
const PAIR_FILTERS: readonly EngravedPresetName[] = ['engraved-text-65', 'engraved-text-100'];
const ARC_FILTERS: readonly EngravedPresetName[] = ['engraved-text', 'engraved-text-65', 'engraved-text-100'];

/** Dash length and offset of a ring covering `share` (0..1) of a circle of `radius`. */
export function ringDash(radius: number, share: number): { dashArray: number; dashOffset: number } {
  const circumference = 2 * Math.PI * radius;
  return {
    dashArray: circumference,
    dashOffset: circumference * (1 - clamp(share, 0, 1)),
  };
}

export interface EngravedProgressRingProps {
  /** 0..100, clamped. */
  progress: number;
  size?: number;
  radius?: number;
  strokeWidth?: number;
  trackColor?: string;
  progressColor?: string;
  filterIdRef?: string;
  /** Where the progress starts, in degrees; -90 is the top. */
  startAngle?: number;
}

export const EngravedProgressRing = memo(function EngravedProgressRing({
  progress,
  size = 96,
  radius = 35,
  strokeWidth = 5,
  trackColor = 'rgba(0,0,0,0.2)',
  progressColor,
  filterIdRef = 'engraved-text-65',
  startAngle = -90,
}: EngravedProgressRingProps) {
  const theme = useTheme();
  const id = useSvgInstanceId();
  const filter = shapeFilterUrl(filterIdRef, RING_FILTERS, id);
  const { dashArray, dashOffset } = ringDash(radius, clamp(progress, 0, 100) / 100);
  return (
    <svg width={size} height={size} viewBox="0 0 100 100" style={SVG_BLOCK} aria-hidden>
      <defs>
        <EngravedShapeFilters instanceId={id} presets={RING_FILTERS} blur={2} offset={1} />
      </defs>
      <circle
        cx={50}
        cy={50}
        r={radius}
        fill="none"
        stroke={trackColor}
        strokeWidth={strokeWidth}
        filter={filter}
      />
      <circle
        cx={50}
        cy={50}
        r={radius}
        fill="none"
        stroke={progressColor ?? theme.colors.ink}
        strokeWidth={strokeWidth}
        strokeDasharray={dashArray}
        strokeDashoffset={dashOffset}
        strokeLinecap="round"
        transform={`rotate(${startAngle} 50 50)`}
        filter={filter}
        data-part="progress"
      />
    </svg>
  );
});

/** The filled length of a bar: any ratio above 0 shows at least a round dot. */
export function engravedBarFill(ratio: number, width: number, height: number): number {
  const r = clamp(ratio, 0, 1);
  return r > 0 ? Math.min(Math.max(r * width, height), width) : 0;
}

export interface EngravedBarProps {
  /** 0..1, clamped. */
  ratio: number;
  width: number;
  height?: number;
  color?: string;
  trackColor?: string;
  filterIdRef?: string;
}

export const EngravedBar = memo(function EngravedBar({
  ratio,
  width,
  height = 6,
  color,
  trackColor = 'rgba(0, 0, 0, 0.35)',
  filterIdRef = 'engraved-text-65',
}: EngravedBarProps) {
  const theme = useTheme();
  const id = useSvgInstanceId();
  const filter = shapeFilterUrl(filterIdRef, PAIR_FILTERS, id);
  const filled = engravedBarFill(ratio, width, height);
  return (
    <svg width={width} height={height} viewBox={`0 0 ${width} ${height}`} style={SVG_BLOCK} aria-hidden>
      <defs>
        <EngravedShapeFilters instanceId={id} presets={PAIR_FILTERS} blur={1.2} offset={0.6} />
      </defs>
      <rect width={width} height={height} rx={height / 2} fill={trackColor} filter={filter} />
      {filled > 0 && (
        <rect
          width={filled}
          height={height}
          rx={height / 2}
          fill={color ?? theme.colors.ink}
          filter={filter}
          data-part="fill"
        />
      )}
    </svg>
  );
});

export interface EngravedLineProps {
  width?: number;
  height?: number;
  y?: number;
  x1?: number;
  x2?: number;
  renderWidth?: number;
  renderHeight?: number;
  strokeColor?: string;
  strokeWidth?: number;
  dashArray?: string;
  opacity?: number;
}

/** A dashed rule cut into the surface. */
export const EngravedLine = memo(function EngravedLine({
  width = 293,
  height = 10,
  y = 25,
  x1 = 0,
  x2,
  renderWidth,
  renderHeight,
  strokeColor,
  strokeWidth = 2,
  dashArray = '4 3',
  opacity = 1,
}: EngravedLineProps) {
  const theme = useTheme();
  const id = useSvgInstanceId();
  const presets: readonly EngravedPresetName[] = ['engraved-text-100'];
  return (
    <svg
      width={renderWidth ?? width}
      height={renderHeight ?? height}
      viewBox={`0 0 ${width} ${height}`}
      style={SVG_BLOCK}
      aria-hidden
    >
      <defs>
        <EngravedShapeFilters instanceId={id} presets={presets} blur={2} offset={1} />
      </defs>
      <line
        x1={x1}
        y1={y}
        x2={x2 ?? width}
        y2={y}
        stroke={strokeColor ?? theme.colors.background}
        strokeWidth={strokeWidth}
        strokeDasharray={dashArray}
        opacity={opacity}
        style={{ filter: shapeFilterUrl('engraved-text-100', presets, id) }}
      />
    </svg>
  );
});

export interface EngravedWellProps {
  size?: number;
  width?: number;
  height?: number;
  radius?: number;
  fill?: string;
  strokeColor?: string;
  strokeWidth?: number;
  filterIdRef?: string;
  children?: ReactNode;
  style?: CSSProperties;
}

/** A recessed rounded panel; its children sit centred on it. */
export const EngravedWell = memo(function EngravedWell({
  size = 0,
  width = size,
  height = size,
  radius = 12,
  fill = 'rgba(0, 0, 0, 0.35)',
  strokeColor,
  strokeWidth = 0.5,
  filterIdRef = 'engraved-text-65',
  children,
  style,
}: EngravedWellProps) {
  const id = useSvgInstanceId();
  return (
    <div
      style={{
        position: 'relative',
        width,
        height,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        flexShrink: 0,
        ...style,
      }}
    >
      <svg
        width={width}
        height={height}
        viewBox={`0 0 ${width} ${height}`}
        style={{ ...SVG_BLOCK, position: 'absolute', left: 0, top: 0 }}
        aria-hidden
      >
        <defs>
          <EngravedShapeFilters instanceId={id} presets={PAIR_FILTERS} blur={1.2} offset={0.6} />
        </defs>
        <rect
          width={width}
          height={height}
          rx={radius}
          fill={fill}
          {...(strokeColor ? { stroke: strokeColor, strokeWidth } : {})}
          filter={shapeFilterUrl(filterIdRef, PAIR_FILTERS, id)}
        />
      </svg>
      {children !== undefined && <div style={{ position: 'relative' }}>{children}</div>}
    </div>
  );
});

/** Where a switch's knob and its shadow sit. */
export function switchKnobPosition(on: boolean, width: number, height: number, knobSize: number) {
  const inset = (height - knobSize) / 2;
  const r = knobSize / 2;
  const cx = on ? width - inset - r : inset + r;
  return { cx, cy: height / 2, r, shadowCy: height / 2 + 1.2 };
}

export interface EngravedSwitchProps {
  on: boolean;
  width?: number;
  height?: number;
  knobSize?: number;
  knobColor?: string;
  knobColorOff?: string;
  trackColor?: string;
  trackColorOff?: string;
  filterIdRef?: string;
}

/** A toggle switch drawing; the caller makes it pressable. */
export const EngravedSwitch = memo(function EngravedSwitch({
  on,
  width = 44,
  height = 24,
  knobSize = 18,
  knobColor,
  knobColorOff,
  trackColor,
  trackColorOff,
  filterIdRef = 'engraved-text-65',
}: EngravedSwitchProps) {
  const theme = useTheme();
  const id = useSvgInstanceId();
  const knob = switchKnobPosition(on, width, height, knobSize);
  return (
    <svg
      width={width}
      height={height + 3}
      viewBox={`0 0 ${width} ${height + 3}`}
      style={{ ...SVG_BLOCK, marginBottom: -3 }}
      aria-hidden
    >
      <defs>
        <EngravedShapeFilters instanceId={id} presets={PAIR_FILTERS} blur={1.2} offset={0.6} />
      </defs>
      <rect
        width={width}
        height={height}
        rx={height / 2}
        fill={on ? (trackColor ?? theme.colors.ink) : (trackColorOff ?? theme.colors.backgroundSunken)}
        filter={shapeFilterUrl(filterIdRef, PAIR_FILTERS, id)}
      />
      <circle cx={knob.cx} cy={knob.shadowCy} r={knob.r} fill="#000000" opacity={0.45} />
      <circle
        cx={knob.cx}
        cy={knob.cy}
        r={knob.r}
        fill={on ? (knobColor ?? theme.colors.background) : (knobColorOff ?? theme.colors.backgroundRaised)}
        data-part="knob"
      />
    </svg>
  );
});

/**
 * A circle path starting at its leftmost point, running along the lower half to the right
 * and back over the top: text on it reads left to right across the bottom, upright.
 */
export function arcLabelPath(size: number, radius: number): string {
  const c = size / 2;
  return `M ${c - radius} ${c} A ${radius} ${radius} 0 1 0 ${c + radius} ${c} A ${radius} ${radius} 0 1 0 ${c - radius} ${c}`;
}

/** Start offset that centres a monospaced text on the bottom of the circle. */
export function arcLabelStartOffset(
  text: string,
  radius: number,
  fontSize: number,
  letterSpacing: number,
): number {
  const w = measureEngravedMonospaceWidth(text, fontSize) + letterSpacing * charactersOf(text).length;
  return Math.max((Math.PI * radius) / 2 - w / 2, 0);
}

export interface EngravedArcLabelProps {
  text: string;
  size: number;
  radius: number;
  fontSize: number;
  color?: string;
  fontFamily?: string;
  fontWeight?: string;
  letterSpacing?: number;
  opacity?: number;
  filterIdRef?: string;
  rotationDeg?: number;
  accessibilityLabel?: string;
}

/** Text set along the bottom of a circle. */
export const EngravedArcLabel = memo(function EngravedArcLabel({
  text,
  size,
  radius,
  fontSize,
  color,
  fontFamily = PROPORTIONAL_FAMILY,
  fontWeight = '700',
  letterSpacing = 0.5,
  opacity = 1,
  filterIdRef = 'engraved-text-65',
  rotationDeg = 0,
  accessibilityLabel,
}: EngravedArcLabelProps) {
  const theme = useTheme();
  const id = useSvgInstanceId();
  const pathId = `arc-${id}`;
  const monospaced = isMonospaceFamily(fontFamily);
  return (
    <svg
      width={size}
      height={size}
      viewBox={`0 0 ${size} ${size}`}
      style={SVG_BLOCK}
      {...(accessibilityLabel ? { role: 'img', 'aria-label': accessibilityLabel } : { 'aria-hidden': true })}
    >
      <defs>
        <EngravedShapeFilters instanceId={id} presets={ARC_FILTERS} blur={2} offset={1} />
        <path id={pathId} d={arcLabelPath(size, radius)} fill="none" />
      </defs>
      <g transform={`rotate(${rotationDeg} ${size / 2} ${size / 2})`}>
        <text
          fontSize={fontSize}
          fontFamily={fontFamily}
          fontWeight={fontWeight}
          letterSpacing={letterSpacing}
          fill={color ?? theme.colors.ink}
          opacity={opacity}
          filter={shapeFilterUrl(filterIdRef, ARC_FILTERS, id)}
          textAnchor={monospaced ? 'start' : 'middle'}
        >
          <textPath
            href={`#${pathId}`}
            startOffset={monospaced ? arcLabelStartOffset(text, radius, fontSize, letterSpacing) : '25%'}
          >
            {text}
          </textPath>
        </text>
      </g>
    </svg>
  );
});

export interface LevelBadgeProps {
  level: string;
  color: string;
  size?: number;
  fontSize?: number;
  textX?: number;
  textY?: number;
  viewBox?: { x: number; y: number; width: number; height: number };
  fontWeight?: string;
}

/** A level numeral cut into the card it sits on. */
export const LevelBadge = memo(function LevelBadge({
  level,
  color,
  size = 76,
  fontSize = 60,
  textX = 38,
  textY = 50,
  viewBox = { x: 0, y: 0, width: 90, height: 90 },
  fontWeight = '700',
}: LevelBadgeProps) {
  const id = useSvgInstanceId();
  const presets: readonly EngravedPresetName[] = ['engraved-text-65'];
  return (
    <div style={{ width: size, height: size }}>
      <svg
        width={size}
        height={size}
        viewBox={`${viewBox.x} ${viewBox.y} ${viewBox.width} ${viewBox.height}`}
        style={SVG_BLOCK}
        role="img"
        aria-label={level}
      >
        <defs>
          <EngravedShapeFilters instanceId={id} presets={presets} blur={2} offset={1} />
        </defs>
        <text
          x={textX}
          y={textY}
          fontSize={fontSize}
          fontWeight={fontWeight}
          fontFamily={PROPORTIONAL_FAMILY}
          letterSpacing={2}
          textAnchor="middle"
          fill={color}
          filter={shapeFilterUrl('engraved-text-65', presets, id)}
        >
          {level}
        </text>
      </svg>
    </div>
  );
});
