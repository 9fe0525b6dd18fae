import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { routeTo } from '../../foundation/navigation/addresses';

/**
 * Where a sign-in answer may land. The sign-in session handles the answer itself; this screen
 * only steps back to where the learner was, or to the start.
 */
export function CallbackScreen() {
  const navigate = useNavigate();
  // The first entry of a window's history has the key "default": nothing to go back to.
  const canGoBack = useLocation().key !== 'default';
  useEffect(() => {
    if (canGoBack) void navigate(-1);
    else void navigate(routeTo.home(), { replace: true });
    // Once, on arrival.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return null;
}
