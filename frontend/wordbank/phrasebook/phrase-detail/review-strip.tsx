// A phrase's reviews as bars, oldest first: taller for a firmer memory, misses short and red.
import { typography } from '../../../foundation/design-system';
import { reviewBarHeights, type StripReview } from './phrase-detail-model';

export function ReviewStrip({
  reviews,
  ink,
  danger,
}: {
  reviews: readonly StripReview[];
  ink: string;
  danger: string;
}) {
  const heights = reviewBarHeights(reviews);
  return (
    <div data-testid="review-strip">
      <div style={{ height: 56, display: 'flex', alignItems: 'flex-end', gap: 5 }}>
        {reviews.map((review, i) => (
          <div
            key={i}
            data-correct={review.isCorrect}
            style={{
              flex: 1,
              maxWidth: 44,
              height: heights[i],
              borderTopLeftRadius: 2,
              borderTopRightRadius: 2,
              backgroundColor: review.isCorrect ? ink : danger,
              opacity: review.isCorrect ? 0.85 : 1,
            }}
          />
        ))}
      </div>
      <div style={{ display: 'flex', gap: 5, marginTop: 3 }}>
        {reviews.map((_, i) => (
          <div
            key={i}
            style={{
              flex: 1,
              maxWidth: 44,
              textAlign: 'center',
              fontSize: typography.size.micro,
              opacity: 0.45,
            }}
          >
            {i + 1}
          </div>
        ))}
      </div>
    </div>
  );
}
