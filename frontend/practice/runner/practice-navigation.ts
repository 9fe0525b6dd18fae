// Where the practice session screen leads: back where the learner came from, or the practices.
import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { routeTo } from '../../foundation/navigation/addresses';

/** Replaces the session screen with the practices tab. */
export function useLeavePractice() {
  const navigate = useNavigate();
  return useCallback(() => navigate(routeTo.practices(), { replace: true }), [navigate]);
}

/** Back to the previous screen of this window, or to `fallback` (the practices tab) when there is none. */
export function useBackFromPractice(fallback: string = routeTo.practices()) {
  const navigate = useNavigate();
  return useCallback(() => {
    const index = (window.history.state as { idx?: number } | null)?.idx ?? 0;
    if (index > 0) navigate(-1);
    else navigate(fallback, { replace: true });
  }, [fallback, navigate]);
}
