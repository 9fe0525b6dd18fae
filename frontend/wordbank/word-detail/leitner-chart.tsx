// The logbook's chart: each review on the row of the box it left the word in, joined by a
// step line, with a dashed line on to the next due review.
import {
  boxY,
  chartDateLabel,
  chartXs,
  CHART_HEIGHT,
  plotWidthOf,
  stepPath,
  type ChartReview,
} from './word-detail-model';

export interface LeitnerChartProps {
  reviews: readonly ChartReview[];
  nextDueAt: string | null;
  ink: string;
  width: number;
}

export function LeitnerChart({ reviews, nextDueAt, ink, width }: LeitnerChartProps) {
  const plot = plotWidthOf(width);
  const xs = chartXs(reviews.length, nextDueAt !== null, width);
  const points = reviews.map((review, i) => ({
    x: xs[i]!,
    y: boxY(review.leitnerBox),
  }));
  const last = points[points.length - 1];
  const next = nextDueAt !== null && last ? { x: xs[xs.length - 1]!, y: last.y } : null;
  return (
    <svg
      width={width}
      height={CHART_HEIGHT}
      role="img"
      data-testid="leitner-chart"
      style={{ display: 'block' }}
    >
      {[5, 4, 3, 2, 1].map((box) => (
        <g key={box}>
          <line
            x1={18}
            x2={plot}
            y1={boxY(box)}
            y2={boxY(box)}
            stroke={ink}
            strokeOpacity={0.16}
            strokeWidth={1}
          />
          <text x={12} y={boxY(box) + 3} fontSize={9} textAnchor="end" fill={ink} fillOpacity={0.4}>
            {box}
          </text>
        </g>
      ))}
      {points.length > 1 && (
        <path d={stepPath(points)} fill="none" stroke={ink} strokeWidth={2.4} strokeLinejoin="miter" />
      )}
      {next && last && (
        <>
          <line
            data-testid="next-due-line"
            x1={last.x}
            y1={last.y}
            x2={next.x}
            y2={next.y}
            stroke={ink}
            strokeWidth={1.6}
            strokeDasharray="2 6"
            strokeLinecap="round"
            strokeOpacity={0.5}
          />
          <circle
            cx={next.x}
            cy={next.y}
            r={4.4}
            fill="none"
            stroke={ink}
            strokeWidth={1.6}
            strokeOpacity={0.55}
          />
        </>
      )}
      {points.map((point, i) =>
        i === 0 ? (
          <rect key={i} data-marker="first" x={point.x - 4} y={point.y - 4} width={8} height={8} fill={ink} />
        ) : reviews[i]!.isCorrect ? (
          <circle key={i} data-marker="correct" cx={point.x} cy={point.y} r={4.4} fill={ink} />
        ) : (
          <circle
            key={i}
            data-marker="missed"
            cx={point.x}
            cy={point.y}
            r={5}
            fill="none"
            stroke={ink}
            strokeWidth={2.4}
            strokeOpacity={0.85}
          />
        ),
      )}
      {reviews.map((review, i) => (
        <text
          key={i}
          x={points[i]!.x}
          y={124}
          fontSize={9}
          textAnchor={i === 0 ? 'start' : 'middle'}
          fill={ink}
          fillOpacity={review.isCorrect ? 0.5 : 0.9}
        >
          {chartDateLabel(review.reviewedAt, i, reviews.length)}
        </text>
      ))}
    </svg>
  );
}
