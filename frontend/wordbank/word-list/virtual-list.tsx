// A scrolling list that builds only the rows near the screen: a sticky header, the rows (each
// measured once shown), an empty state in their place when there are none, and a footer. The
// list recognises the swipes of its cards' panels (see `useSwipeArea`).
import { measureElement, useVirtualizer, type Range, type Virtualizer } from '@tanstack/react-virtual';
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type Key,
  type ReactElement,
  type ReactNode,
} from 'react';
import { SwipePanelsContext, useSwipeArea } from './press-gestures';
import { BATCH_INTERVAL_MS, growByBatch, rowsToBuild, windowIncomplete, type RowSpan } from './render-window';

/** Rows are built this many screen heights above and below the visible part. */
const SCREENS_BEYOND = 3;
/** The next page is asked for once the end is within this share of a screen. */
const END_REACHED_SHARE = 0.5;

export interface VirtualListProps<T> {
  items: readonly T[];
  /** The item's key; give a function that stays the same between renders. */
  keyOf: (item: T) => string;
  /** The height guessed for a row until one has been measured. */
  estimateSize: number;
  renderItem: (item: T, index: number) => ReactNode;
  header: ReactNode;
  headerStyle?: CSSProperties;
  /** Shown instead of the rows while there are none. */
  empty: ReactNode;
  footer?: ReactNode;
  /**
   * How many items the list will hold once its last page has come, while more are to come.
   * Room is kept for them below the rows (the footer at the rows' end), so that the scroll
   * extent stays put as pages arrive: changing it costs the program a frame's worth of work.
   */
  expectedCount?: number;
  bottomPadding: number;
  onEndReached?: () => void;
  /** Receives the scrolling element (the help guide follows its targets with it). */
  scrollRef?: (element: HTMLElement | null) => void;
  onScroll?: () => void;
  style?: CSSProperties;
  contentStyle?: CSSProperties;
}

interface ShownRow<T> {
  item: T;
  index: number;
  start: number;
  element: ReactElement;
}

/** The row elements of the last render, valid while `renderItem` stays the same. */
interface ShownRows<T> {
  renderItem: (item: T, index: number) => ReactNode;
  byKey: Map<Key, ShownRow<T>>;
}

export function VirtualList<T>({
  items,
  keyOf,
  estimateSize,
  renderItem,
  header,
  headerStyle,
  empty,
  footer,
  expectedCount,
  bottomPadding,
  onEndReached,
  scrollRef,
  onScroll,
  style,
  contentStyle,
}: VirtualListProps<T>) {
  const scroller = useRef<HTMLDivElement | null>(null);
  const body = useRef<HTMLDivElement | null>(null);
  const headerBox = useRef<HTMLDivElement | null>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  const [viewHeight, setViewHeight] = useState(() =>
    typeof window === 'undefined' ? 800 : window.innerHeight,
  );

  // The rows start below the header, whose height changes (the selection bar, filter chips).
  useLayoutEffect(() => {
    const measure = () => {
      setScrollMargin(body.current?.offsetTop ?? 0);
      if (scroller.current) setViewHeight(scroller.current.clientHeight || window.innerHeight);
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    if (headerBox.current) observer.observe(headerBox.current);
    if (scroller.current) observer.observe(scroller.current);
    return () => observer.disconnect();
  }, []);

  // Rows of a list are mostly of one height: the first row measured gives the guess for the
  // rows not yet shown, so that showing them moves nothing and starts no second render.
  const measuredSize = useRef<number | null>(null);
  const guessSize = useCallback(() => measuredSize.current ?? estimateSize, [estimateSize]);
  const measureRow = useCallback(
    (
      element: Element,
      entry: ResizeObserverEntry | undefined,
      instance: Virtualizer<HTMLDivElement, Element>,
    ) => {
      const size = measureElement(element, entry, instance);
      if (measuredSize.current === null && size > 0) measuredSize.current = size;
      return size;
    },
    [],
  );
  // A new key function makes the virtualizer place every row again: keep it while the items
  // stay the same.
  const itemKey = useCallback((index: number) => keyOf(items[index]!), [keyOf, items]);

  // The rows in view are built at once; the rest of the window a batch at a time (see
  // render-window.ts). `built` is what the last render built; each batch grows it and renders
  // again (a new range function makes the virtualizer ask for the rows again).
  const built = useRef<RowSpan | null>(null);
  const around = useRef<RowSpan | null>(null);
  const [batches, setBatches] = useState(0);
  const buildRange = useCallback(
    (range: Range) => {
      const last = range.count - 1;
      const visible = { start: range.startIndex, end: Math.min(range.endIndex, last) };
      around.current = {
        start: Math.max(0, range.startIndex - range.overscan),
        end: Math.min(last, range.endIndex + range.overscan),
      };
      const span = rowsToBuild(built.current, visible, around.current);
      built.current = span;
      return Array.from({ length: span.end - span.start + 1 }, (_, n) => span.start + n);
    },
    // A batch asks for the rows again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [batches],
  );

  // The virtualizer hands out new functions as the list scrolls; the compiler rightly leaves
  // this component unmemoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    estimateSize: guessSize,
    measureElement: measureRow,
    overscan: Math.ceil((SCREENS_BEYOND * viewHeight) / estimateSize),
    scrollMargin,
    getItemKey: itemKey,
    rangeExtractor: buildRange,
  });

  // The end is near once the last row in view is within half a screen of rows of the last one
  // loaded. Read from the virtualizer's range, which changes only as rows come into view, so
  // that scrolling reads no layout. A short page fills no screen and asks again at once.
  const virtualItems = virtualizer.getVirtualItems();
  const hasItems = items.length > 0;
  // While rows of the window are missing, the next batch comes 50 ms after the last render: a
  // render (a scroll, a page) puts it off again, so batches fill the window once the list rests.
  useEffect(() => {
    if (!hasItems) {
      built.current = null;
      return;
    }
    if (!built.current || !around.current || !windowIncomplete(built.current, around.current)) return;
    const timer = setTimeout(() => {
      if (built.current && around.current) built.current = growByBatch(built.current, around.current);
      setBatches((count) => count + 1);
    }, BATCH_INTERVAL_MS);
    return () => clearTimeout(timer);
  });
  const lastInView = virtualizer.range?.endIndex ?? -1;
  const rowsAhead = Math.ceil((END_REACHED_SHARE * viewHeight) / estimateSize);
  const endNear = lastInView >= items.length - 1 - rowsAhead;
  const endReached = useRef(onEndReached);
  endReached.current = onEndReached;
  // Asked once every effect of this render has run: a fetch started among them changes the
  // query under the screen that rendered, and React, checking the screen's stores after its
  // effects, would render the whole screen once more for it.
  useEffect(() => {
    if (!endNear) return;
    let cancelled = false;
    queueMicrotask(() => {
      if (!cancelled) endReached.current?.();
    });
    return () => {
      cancelled = true;
    };
  }, [endNear, lastInView, items.length]);

  // A scroll renders the list again with the same rows at the same places for the most part:
  // such a row gives React the element it gave last time, which React passes over whole. (A new
  // header margin moves every row's start, so it builds every row again.)
  const shownRows = useRef<ShownRows<T>>({ renderItem, byKey: new Map() });
  if (shownRows.current.renderItem !== renderItem) {
    shownRows.current = { renderItem, byKey: new Map() };
  }
  const lastShown = shownRows.current.byKey;
  const nowShown = new Map<Key, ShownRow<T>>();
  const rowElements = virtualItems.map((row) => {
    const item = items[row.index]!;
    const last = lastShown.get(row.key);
    if (last && last.item === item && last.index === row.index && last.start === row.start) {
      nowShown.set(row.key, last);
      return last.element;
    }
    const element = (
      <div
        key={row.key}
        data-index={row.index}
        ref={virtualizer.measureElement}
        style={{
          position: 'absolute',
          top: 0,
          left: 0,
          width: '100%',
          transform: `translateY(${row.start - scrollMargin}px)`,
        }}
      >
        {renderItem(item, row.index)}
      </div>
    );
    nowShown.set(row.key, { item, index: row.index, start: row.start, element });
    return element;
  });
  shownRows.current.byKey = nowShown;

  const swipe = useSwipeArea();
  const rowsHeight = virtualizer.getTotalSize();
  const roomKept = Math.max(0, (expectedCount ?? 0) - items.length) * guessSize();

  const setScroller = useCallback(
    (element: HTMLDivElement | null) => {
      scroller.current = element;
      scrollRef?.(element);
    },
    [scrollRef],
  );

  return (
    <div
      ref={setScroller}
      data-testid="word-list"
      onScroll={onScroll}
      style={{
        flex: 1,
        minHeight: 0,
        overflowY: 'auto',
        overflowX: 'hidden',
        scrollbarWidth: 'none',
        // Its size is its place's, never its rows': what the rows change is laid out and
        // painted within it, and the screen beside it (the word's detail) is left alone.
        contain: 'strict',
        ...style,
      }}
    >
      <div style={contentStyle}>
        <div ref={headerBox} style={{ position: 'sticky', top: 0, zIndex: 2, ...headerStyle }}>
          {header}
        </div>
        <div
          ref={body}
          // The cards' swipes; an empty state is no card.
          {...(items.length > 0 ? swipe.bind() : {})}
          style={{ position: 'relative', height: items.length ? rowsHeight + roomKept : undefined }}
        >
          <SwipePanelsContext.Provider value={swipe.panels}>
            {items.length === 0 ? empty : rowElements}
          </SwipePanelsContext.Provider>
          {roomKept > 0 && (
            <div style={{ position: 'absolute', top: rowsHeight, left: 0, width: '100%' }}>{footer}</div>
          )}
        </div>
        {roomKept === 0 && footer}
        <div style={{ height: bottomPadding }} />
      </div>
    </div>
  );
}
