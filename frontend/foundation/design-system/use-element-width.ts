import { useLayoutEffect, useRef } from 'react';

// One resize observer for every element that wants its laid-out width: a page of a few
// hundred labels then costs one observer, not hundreds.
const listeners = new Map<Element, (width: number) => void>();
let sharedObserver: ResizeObserver | null | undefined;

function observer(): ResizeObserver | null {
  if (sharedObserver === undefined) {
    sharedObserver =
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver((entries) => {
            for (const entry of entries) listeners.get(entry.target)?.(entry.contentRect.width);
          });
  }
  return sharedObserver;
}

/**
 * Calls `onWidth` with the element's width after each layout that changes it (the first
 * layout included) while `enabled`. Returns the ref to put on the element.
 */
export function useElementWidth<T extends HTMLElement>(onWidth: (width: number) => void, enabled = true) {
  const ref = useRef<T>(null);
  const callback = useRef(onWidth);
  useLayoutEffect(() => {
    callback.current = onWidth;
  });
  useLayoutEffect(() => {
    const element = ref.current;
    const shared = observer();
    if (!enabled || !element || !shared) return;
    listeners.set(element, (width) => callback.current(width));
    shared.observe(element);
    return () => {
      shared.unobserve(element);
      listeners.delete(element);
    };
  }, [enabled]);
  return ref;
}
