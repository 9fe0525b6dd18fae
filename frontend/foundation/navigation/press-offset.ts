import { useState } from 'react';
import { useReducedMotion } from '../theme/use-reduced-motion';

/**
 * A button's content sinks 2 px while pressed: down over 70 ms (linear), back over 110 ms
 * (quadratic ease-out). With reduced motion it stays put.
 */
export function usePressOffset() {
  const reducedMotion = useReducedMotion();
  const [pressed, setPressed] = useState(false);
  const release = () => setPressed(false);
  return {
    handlers: {
      onPointerDown: () => setPressed(true),
      onPointerUp: release,
      onPointerLeave: release,
      onPointerCancel: release,
    },
    style: {
      transform: `translateY(${pressed && !reducedMotion ? 2 : 0}px)`,
      transition: pressed ? 'transform 70ms linear' : 'transform 110ms cubic-bezier(0.5, 1, 0.89, 1)',
    },
  };
}
