import { useEffect } from 'react';
import { Outlet, useNavigate } from 'react-router';
import { useAuth } from '../../foundation/auth/use-auth';
import { takePendingPairing } from '../pairing/pending-pairing';
import { routeTo } from '../../foundation/navigation/addresses';

/** Where a learner who has just signed in goes: a pairing link opened before, else the start. */
function afterSignInRoute(): string {
  try {
    const code = takePendingPairing();
    return code ? routeTo.pair(code) : routeTo.home();
  } catch {
    return routeTo.home();
  }
}

/** The signed-out screens; a signed-in learner is sent on at once. */
export function PublicLayout() {
  const { user, isLoading } = useAuth();
  const navigate = useNavigate();

  useEffect(() => {
    if (!isLoading && user) void navigate(afterSignInRoute(), { replace: true });
  }, [isLoading, user, navigate]);

  if (isLoading) return null;
  return <Outlet />;
}
