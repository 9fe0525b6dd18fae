// The review days of a word answered right every time, drawn as stems on a line.
import { typography, useTheme, withAlpha } from '../../../foundation/design-system';
import { REVIEW_DAYS } from './practice-modules';

const HEIGHT = 56;
const BASELINE_Y = 42;

export function PracticeIntervalChart({ width }: { width: number }) {
  const theme = useTheme();
  const last = REVIEW_DAYS.at(-1)!;
  const span = Math.max(width - 6, 1);
  const dot = theme.accentAt(1).fill;
  return (
    <div style={{ width }}>
      <svg
        width={width}
        height={HEIGHT}
        viewBox={`0 0 ${width} ${HEIGHT}`}
        aria-hidden
        style={{ display: 'block' }}
      >
        <line x1={0} x2={width} y1={BASELINE_Y} y2={BASELINE_Y} stroke={withAlpha(theme.colors.ink, 0.15)} />
        {REVIEW_DAYS.map((day, index) => {
          const x = 3 + (day / last) * span;
          const top = 36 - 6 * index;
          return (
            <g key={day}>
              <line x1={x} x2={x} y1={BASELINE_Y} y2={top} stroke={withAlpha(theme.colors.ink, 0.25)} />
              <circle cx={x} cy={top} r={3} fill={dot} />
            </g>
          );
        })}
      </svg>
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          fontSize: typography.size.micro,
          opacity: 0.5,
        }}
      >
        <span>{REVIEW_DAYS[0]}d</span>
        <span>{last}d</span>
      </div>
    </div>
  );
}
