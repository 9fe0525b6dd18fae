import { useSyncExternalStore } from 'react';
import { matchesMediaQuery, subscribeMediaQuery } from './media-query';

const REDUCED_MOTION_QUERY = '(prefers-reduced-motion: reduce)';

const subscribe = (onChange: () => void) => subscribeMediaQuery(REDUCED_MOTION_QUERY, onChange);
const prefersReducedMotion = () => matchesMediaQuery(REDUCED_MOTION_QUERY);

/** Whether the platform asks for reduced motion; follows changes while mounted. */
export function useReducedMotion(): boolean {
  return useSyncExternalStore(subscribe, prefersReducedMotion, () => false);
}
