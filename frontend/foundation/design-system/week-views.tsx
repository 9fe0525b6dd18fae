import { memo } from 'react';
import { withAlpha } from '../theme/color-math';
import { useTheme } from '../theme/theme-provider';
import { EngravedFilter } from './engraved-filters';
import { EngravedLabel } from './engraved-text';
import { EngravedWell } from './engraved-shapes';
import { PROPORTIONAL_FAMILY } from './engraved-measure';
import { useSvgInstanceId } from './svg-ids';

// Two compact views of the learner's week: a ribbon of labels over bars, and a row of rings.

const DEFAULT_WEEK_DAYS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'] as const;
const WEEK_RIBBON_WIDTH = 296;
const COLUMN_GAP = 3;
const BAR_HEIGHT = 9;
const RING_RADIUS = 13;
const RING_CIRCUMFERENCE = 2 * Math.PI * RING_RADIUS;

const clampShare = (value: number) => Math.min(Math.max(value, 0), 1);

export function weekRibbonColumnWidth(width: number): number {
  return Math.floor((width - 18) / 7);
}

/** Share of a ribbon bar that is filled: the progress, or all of it on an active day. */
export function ribbonDayShare(
  day: string,
  activeDays: readonly string[],
  dayProgress?: Record<string, number>,
) {
  const progress = dayProgress?.[day] ?? 0;
  return clampShare(activeDays.includes(day) ? Math.max(progress, 1) : progress);
}

/** Dash offset of a day's ring: 0 is a full ring, one circumference an empty one. */
export function weekRingDashOffset(options: {
  day: string;
  todayLabel?: string;
  activeDays: readonly string[];
  dayProgress?: Record<string, number>;
  progressOffsets?: Record<string, number>;
  useTodayProgress: boolean;
}): number {
  const { day, todayLabel, activeDays, dayProgress, progressOffsets, useTodayProgress } = options;
  const given = progressOffsets?.[day];
  if (given !== undefined) return given;
  const progress = dayProgress?.[day];
  if (progress === undefined) {
    const done = activeDays.includes(day) || (day === todayLabel && useTodayProgress);
    return done ? 0 : RING_CIRCUMFERENCE;
  }
  return RING_CIRCUMFERENCE * (1 - clampShare(progress));
}

export interface WeekRibbonProps {
  /** Colour of labels and empty bars. */
  paper?: string;
  days?: readonly string[];
  activeDays?: readonly string[];
  dayProgress?: Record<string, number>;
  todayLabel?: string;
  getLabel?: (day: string) => string;
  width?: number;
}

/** Seven short day labels over seven small bars; today in the danger colour. */
export const WeekRibbon = memo(function WeekRibbon({
  paper,
  days = DEFAULT_WEEK_DAYS,
  activeDays = [],
  dayProgress,
  todayLabel,
  getLabel,
  width = WEEK_RIBBON_WIDTH,
}: WeekRibbonProps) {
  const theme = useTheme();
  const ground = paper ?? theme.colors.background;
  const column = weekRibbonColumnWidth(width);
  return (
    <div style={{ width, display: 'flex', flexDirection: 'column', gap: 6 }} role="list">
      <div style={{ display: 'flex', gap: COLUMN_GAP }}>
        {days.map((day) => {
          const today = day === todayLabel;
          const label = Array.from(getLabel ? getLabel(day) : day)
            .slice(0, 2)
            .join('');
          return (
            <div
              key={day}
              role="listitem"
              style={{
                width: column,
                display: 'flex',
                justifyContent: 'center',
              }}
            >
              <EngravedLabel
                text={label}
                fontSize={12}
                fontWeight="900"
                filterIdRef="engraved-text-65"
                color={today ? theme.colors.danger : ground}
                opacity={today ? 1 : 0.9}
                textAnchor="middle"
                maxWidth={column}
              />
            </div>
          );
        })}
      </div>
      <div style={{ display: 'flex', gap: COLUMN_GAP }} aria-hidden>
        {days.map((day) => {
          const today = day === todayLabel;
          const share = ribbonDayShare(day, activeDays, dayProgress);
          return (
            <div
              key={day}
              style={{
                position: 'relative',
                width: column,
                height: BAR_HEIGHT,
              }}
            >
              <EngravedWell
                width={column}
                height={BAR_HEIGHT}
                radius={5.5}
                fill={withAlpha(today ? theme.colors.danger : ground, 0x55 / 255)}
              />
              {share > 0 && (
                <div
                  data-part="done"
                  style={{
                    position: 'absolute',
                    left: 0,
                    top: 0,
                    width: share * column,
                    overflow: 'hidden',
                  }}
                >
                  <EngravedWell
                    width={column}
                    height={BAR_HEIGHT}
                    radius={5.5}
                    fill={today ? theme.colors.danger : theme.colors.positive}
                  />
                </div>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
});

export interface WeeklyProgressDaysProps {
  days?: readonly string[];
  activeDays?: readonly string[];
  todayLabel?: string;
  getLabel?: (day: string) => string;
  size?: number;
  /** Dash offsets by day, used as they are. */
  progressOffsets?: Record<string, number>;
  dayProgress?: Record<string, number>;
  useTodayProgress?: boolean;
  baseRingColor?: string;
  progressColor?: string;
  textColor?: string;
  todayTextColor?: string;
}

/** A row of seven small rings, each with its day's label inside. */
export const WeeklyProgressDays = memo(function WeeklyProgressDays({
  days = DEFAULT_WEEK_DAYS,
  activeDays = [],
  todayLabel,
  getLabel,
  size = 48,
  progressOffsets,
  dayProgress,
  useTodayProgress = true,
  baseRingColor,
  progressColor,
  textColor,
  todayTextColor,
}: WeeklyProgressDaysProps) {
  const theme = useTheme();
  const id = useSvgInstanceId();
  return (
    <div
      role="list"
      style={{
        display: 'flex',
        justifyContent: 'space-between',
        alignItems: 'center',
        marginTop: 16,
        width: '100%',
      }}
    >
      {days.map((day, index) => {
        const today = day === todayLabel;
        const label = getLabel ? getLabel(day) : day;
        // Each day is its own drawing, so each gets its own pair of filters.
        const deepId = `wpd-100-${id}-${index}`;
        const softId = `wpd-65-${id}-${index}`;
        const drawn = 1.08 * size;
        const offset = weekRingDashOffset({
          day,
          todayLabel,
          activeDays,
          dayProgress,
          progressOffsets,
          useTodayProgress,
        });
        return (
          <div
            key={day}
            role="listitem"
            aria-label={label}
            style={{
              width: size,
              height: size,
              display: 'flex',
              alignItems: 'center',
              justifyContent: 'center',
            }}
          >
            <svg
              width={drawn}
              height={drawn}
              viewBox="-20 -20 40 40"
              style={{ display: 'block', overflow: 'visible' }}
              aria-hidden
            >
              <defs>
                <EngravedFilter id={deepId} alpha={1} blur={2} offset={1} />
                <EngravedFilter id={softId} alpha={0.65} blur={2} offset={1} />
              </defs>
              <circle
                r={RING_RADIUS}
                fill="none"
                strokeWidth={3}
                stroke={baseRingColor ?? theme.colors.ink}
                filter={`url(#${deepId})`}
              />
              <circle
                r={RING_RADIUS}
                fill="none"
                strokeWidth={3}
                stroke={progressColor ?? theme.colors.danger}
                strokeLinecap="round"
                strokeDasharray={RING_CIRCUMFERENCE}
                strokeDashoffset={offset}
                transform="rotate(-90)"
                data-part="progress"
              />
              <text
                y={3}
                fontSize={10}
                fontWeight="700"
                fontFamily={PROPORTIONAL_FAMILY}
                textAnchor="middle"
                fill={today ? (todayTextColor ?? theme.colors.danger) : (textColor ?? theme.colors.ink)}
                filter={`url(#${softId})`}
              >
                {label}
              </text>
            </svg>
          </div>
        );
      })}
    </div>
  );
});
