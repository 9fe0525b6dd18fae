// A page for the end-to-end tests only, never part of the shipped bundle: it drives the real
// sign-in session (the same modules the sign-in screens use) with plain buttons.
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { apiClient } from '../../../frontend/foundation/api/api-client';
import { useAuthStore } from '../../../frontend/foundation/auth/auth-store';
import { logout } from '../../../frontend/foundation/auth/logout';
import { useAuth } from '../../../frontend/foundation/auth/use-auth';
import { useAuthSession } from '../../../frontend/foundation/auth/use-auth-session';

function SignInPage() {
  const session = useAuthSession();
  const { user, isLoading } = useAuth();
  // Every status the service call ended with, in order.
  const [serviceAnswers, setServiceAnswers] = useState<string[]>([]);

  useEffect(() => {
    void useAuthStore.getState().hydrate();
  }, []);

  const callService = async () => {
    const { response } = await apiClient.GET('/v1/user-vocabularies/stats');
    setServiceAnswers((answers) => [...answers, String(response.status)]);
  };

  const state = isLoading ? 'loading' : user ? `signed in as ${user.username}` : 'signed out';
  return (
    <main>
      <p data-testid="session">{state}</p>
      <p data-testid="ready">{session.isReady ? 'ready' : 'not ready'}</p>
      <p data-testid="error">{session.error ? session.error.message : 'no error'}</p>
      <p data-testid="service">{serviceAnswers.join(' ')}</p>
      <button onClick={() => void session.login()}>Sign in</button>
      <button onClick={() => void session.register()}>Register</button>
      <button onClick={() => void callService()}>Call the service</button>
      <button onClick={() => void logout()}>Sign out</button>
    </main>
  );
}

createRoot(document.getElementById('root')!).render(<SignInPage />);
