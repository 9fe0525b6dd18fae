// Pull to refresh: pulling a scrolled page down past its top (a drag, or the wheel and the
// touchpad on the desktop) fetches every query on screen again.
import { useQueryClient } from '@tanstack/react-query';
import { useGesture } from '@use-gesture/react';
import { useCallback, useRef, useState, type RefObject } from 'react';
import { Spinner } from './spinner';

/** How far the page must be pulled, in pixels of the pull shown, before letting go refreshes. */
const PULL_THRESHOLD = 64;
const PULL_MAX = 96;
// The page follows the finger at half its speed: a pull feels held back.
const PULL_RESISTANCE = 0.5;

const clampPull = (distance: number) => Math.min(Math.max(distance, 0), PULL_MAX);

/**
 * Binds pulling to the scrolling element in `target`; `enabled` false leaves the page as it is.
 * Gives the indicator to place at the top of the page's content.
 */
export function usePullToRefresh(target: RefObject<HTMLElement | null>, enabled = true) {
  const queryClient = useQueryClient();
  const [pull, setPull] = useState(0);
  const [refreshing, setRefreshing] = useState(false);
  const wheelPull = useRef(0);

  const refresh = useCallback(async () => {
    setRefreshing(true);
    try {
      await queryClient.refetchQueries({ type: 'active' });
    } finally {
      setRefreshing(false);
    }
  }, [queryClient]);

  const release = useCallback(
    (distance: number) => {
      setPull(0);
      if (distance >= PULL_THRESHOLD && !refreshing) void refresh();
    },
    [refresh, refreshing],
  );

  const atTop = () => (target.current?.scrollTop ?? 0) <= 0;

  useGesture(
    {
      onDrag: ({ movement: [, dy], last, cancel, first }) => {
        if (first && !atTop()) return cancel();
        const distance = clampPull(dy * PULL_RESISTANCE);
        if (last) release(distance);
        else setPull(distance);
      },
      onWheel: ({ delta: [, dy], last }) => {
        // Scrolling up at the top pulls; anything else lets the pull go.
        if (!last && atTop() && dy < 0) {
          wheelPull.current = clampPull(wheelPull.current - dy * PULL_RESISTANCE);
          setPull(wheelPull.current);
        } else if (last || dy > 0) {
          const distance = wheelPull.current;
          wheelPull.current = 0;
          if (distance > 0) release(distance);
        }
      },
    },
    {
      target,
      enabled,
      drag: { axis: 'y', filterTaps: true, pointer: { keys: false } },
      wheel: { axis: 'y' },
    },
  );

  const shown = refreshing ? PULL_THRESHOLD * 0.6 : pull;
  const indicator =
    enabled && shown > 0 ? (
      <div
        data-testid="pull-to-refresh"
        aria-live="polite"
        style={{
          height: shown,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          overflow: 'hidden',
          opacity: refreshing ? 1 : Math.min(pull / PULL_THRESHOLD, 1),
        }}
      >
        <Spinner size={20} label={refreshing ? 'refreshing' : 'pull to refresh'} />
      </div>
    ) : null;

  return { indicator, refreshing };
}
