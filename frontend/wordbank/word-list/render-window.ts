// Which rows of a long list are built. The rows in view are built at once, so the list never
// shows a gap; the rest of the window around them (a few screens above and below) is built a
// batch at a time, so that a new page or a scroll never builds a whole page of rows in one
// frame.

/** Rows built when the list first shows rows, unless more are in view. */
const FIRST_ROWS = 8;
/** Rows added to the window per batch. */
const ROWS_PER_BATCH = 8;
/** The pause between two batches. */
export const BATCH_INTERVAL_MS = 50;

/** Rows `start` to `end`, both included. */
export interface RowSpan {
  start: number;
  end: number;
}

/**
 * The rows to build for this render: the rows in view, and what is still in the window
 * (`around`) of the rows built before, joined into one run. With nothing built before (or when
 * the view jumped away from it), the rows in view and the rows after them up to `FIRST_ROWS`.
 */
export function rowsToBuild(built: RowSpan | null, visible: RowSpan, around: RowSpan): RowSpan {
  if (built !== null) {
    const keptStart = Math.max(built.start, around.start);
    const keptEnd = Math.min(built.end, around.end);
    const touches = keptStart <= keptEnd && keptStart <= visible.end + 1 && keptEnd >= visible.start - 1;
    if (touches) return { start: Math.min(keptStart, visible.start), end: Math.max(keptEnd, visible.end) };
  }
  return {
    start: visible.start,
    end: Math.max(visible.end, Math.min(around.end, visible.start + FIRST_ROWS - 1)),
  };
}

/** The rows built grown by one batch toward the window's ends: below first, then above. */
export function growByBatch(built: RowSpan, around: RowSpan): RowSpan {
  const below = Math.min(ROWS_PER_BATCH, Math.max(0, around.end - built.end));
  const above = Math.min(ROWS_PER_BATCH - below, Math.max(0, built.start - around.start));
  return { start: built.start - above, end: built.end + below };
}

/** Whether rows of the window are still to be built. */
export function windowIncomplete(built: RowSpan, around: RowSpan): boolean {
  return built.start > around.start || built.end < around.end;
}
