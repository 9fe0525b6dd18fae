import { useAuthStore } from './auth-store';
import type { AuthUser } from './auth-user';

/** The signed-in learner (null while signed out) and whether the session is still loading. */
export function useAuth(): { user: AuthUser | null; isLoading: boolean } {
  const user = useAuthStore((state) => (state.isAuthenticated ? state.user : null));
  const isLoading = useAuthStore((state) => state.isLoading);
  return { user, isLoading };
}
