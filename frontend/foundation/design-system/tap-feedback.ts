import { useCallback } from 'react';

const TAP_VIBRATION_MS = 40;

/** A light tap of haptic feedback; silent where the platform has none. */
export function useTapFeedback(): () => void {
  return useCallback(() => {
    try {
      if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
        navigator.vibrate(TAP_VIBRATION_MS);
      }
    } catch {
      // no haptics here
    }
  }, []);
}
