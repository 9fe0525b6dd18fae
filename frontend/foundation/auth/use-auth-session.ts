// What the sign-in and registration screens use: one authorization request per mounted screen,
// the three ways its answer can come back, and the completion of the sign-in.
import { useCallback, useEffect, useState } from 'react';
import { HOST_EVENTS, listenToHostEvent } from '../../bridge/host-events';
import { isNativeShell } from './auth-config';
import {
  createAuthorizationRequest,
  isAnswerAddress,
  parseAuthAnswer,
  registrationUrl,
  withProviderHint,
  type AuthAnswer,
  type AuthorizationRequest,
} from './authorization-request';
import { discoverIdentityServer, type IdentityServer } from './identity-server';
import { completeSignIn, startSignIn, type SignInError } from './sign-in';

export interface AuthSession {
  /** The discovery document and this screen's authorization request are both ready. */
  isReady: boolean;
  login(): Promise<void>;
  /** Signs in straight through one social provider of the identity server ("google"). */
  loginWithProvider(provider: string): Promise<void>;
  register(): Promise<void>;
  /** The last failure, or null. */
  error: SignInError | null;
}

/** The first link of a `deep-link://new-url` payload (a list, or a single link). */
function firstLink(payload: unknown): unknown {
  return Array.isArray(payload) ? payload[0] : payload;
}

/** Sign-in state of one mounted screen: the request is ready once, the session not yet. */
interface Prepared {
  server: IdentityServer;
  request: AuthorizationRequest;
}

export function useAuthSession(): AuthSession {
  const [prepared, setPrepared] = useState<Prepared | null>(null);
  const [error, setError] = useState<SignInError | null>(null);

  // Every source of an answer ends here: an error is shown; a success is completed.
  const receive = useCallback((answer: AuthAnswer, { server, request }: Prepared) => {
    if (answer.type === 'success') setError(null);
    void completeSignIn(answer, server, request).then(setError);
  }, []);

  useEffect(() => {
    let mounted = true;
    discoverIdentityServer()
      .then(async (server) => {
        const request = await createAuthorizationRequest(server);
        if (!mounted) return;
        const ready = { server, request };
        setPrepared(ready);
        // The address this page was opened with, read once when the request is ready.
        if (typeof location !== 'undefined' && isAnswerAddress(request, location.href))
          receive(parseAuthAnswer(request, location.href), ready);
      })
      .catch((failure: unknown) => {
        if (mounted) setError(failure instanceof Error ? failure : new Error(String(failure)));
      });
    return () => {
      mounted = false;
    };
  }, [receive]);

  // On the desktop the answer arrives as a link handed over by a second start of the program.
  useEffect(() => {
    if (!prepared || !isNativeShell()) return;
    return listenToHostEvent(HOST_EVENTS.deepLink, (payload) => {
      const link = firstLink(payload);
      if (isAnswerAddress(prepared.request, link)) receive(parseAuthAnswer(prepared.request, link), prepared);
    });
  }, [prepared, receive]);

  const start = useCallback(
    async (makeUrl: (url: string) => string) => {
      if (!prepared) return;
      const returned = await startSignIn(prepared.request, makeUrl(prepared.request.url));
      if (returned) receive(returned, prepared);
    },
    [prepared, receive],
  );

  return {
    isReady: prepared !== null,
    login: useCallback(() => start((url) => url), [start]),
    loginWithProvider: useCallback(
      (provider: string) => start((url) => withProviderHint(url, provider)),
      [start],
    ),
    register: useCallback(() => start(registrationUrl), [start]),
    error,
  };
}
