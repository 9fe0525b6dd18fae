// Runs inside the main window's real page in the desktop sign-in test: it mounts the sign-in
// session hook the sign-in screens use, starts a sign-in once it is ready, and reports the
// session once the answer has come back through a second start of the program.
import { createElement, useEffect, useRef } from 'react';
import { createRoot } from 'react-dom/client';
import { currentWindowLabel } from '../../frontend/bridge/desktop-shell';
import { useAuthStore } from '../../frontend/foundation/auth/auth-store';
import { useAuthSession } from '../../frontend/foundation/auth/use-auth-session';

type Report = (value: unknown) => void;

export const inMainWindow = () => currentWindowLabel() === 'main';

function stored() {
  return Object.fromEntries(
    ['korvel_access_token', 'korvel_refresh_token', 'korvel_id_token', 'korvel_expires_at'].map((key) => [
      key,
      localStorage.getItem(key),
    ]),
  );
}

function SignIn({ report }: { report: Report }) {
  const session = useAuthSession();
  const user = useAuthStore((state) => state.user);
  const started = useRef(false);

  useEffect(() => {
    if (!session.isReady || started.current) return;
    started.current = true;
    void session.login().then(() => report('opened'));
  }, [session, report]);

  useEffect(() => {
    if (user) report({ signedInAs: user.username ?? null, stored: stored() });
  }, [user, report]);

  useEffect(() => {
    if (session.error) report({ error: session.error.message });
  }, [session.error, report]);

  return null;
}

/** Mounts the sign-in in a node of its own beside the page's own content. */
export function signIn(report: Report): void {
  const host = document.createElement('div');
  document.body.append(host);
  createRoot(host).render(createElement(SignIn, { report }));
}
