// A stand-in for the identity server in front-end tests: it answers the discovery document,
// the token, revocation and end-session endpoints through a replaced `fetch`, and records
// every form it was sent. The service under /v1/ can be answered by a handler of the test.
import { vi } from 'vitest';
import { authConfig } from './auth-config';
import { useAuthStore } from './auth-store';
import { forgetIdentityServer } from './identity-server';

const base64Url = (text: string) => btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

/** A token with the given claims; the signature is never checked by the front end. */
export function makeJwt(claims: Record<string, unknown>): string {
  return [
    base64Url(JSON.stringify({ alg: 'RS256', typ: 'JWT' })),
    base64Url(JSON.stringify(claims)),
    'c2ln',
  ].join('.');
}

export const endpoints = {
  authorization: `${authConfig.issuer}/protocol/openid-connect/auth`,
  token: `${authConfig.issuer}/protocol/openid-connect/token`,
  revocation: `${authConfig.issuer}/protocol/openid-connect/revoke`,
  endSession: `${authConfig.issuer}/protocol/openid-connect/logout`,
};

interface TokenAnswerOptions {
  withRefreshToken?: boolean;
  withIdToken?: boolean;
  expiresIn?: number;
}

export interface FakeIdentityServer {
  /** Forms posted to the token endpoint, in order. */
  tokenForms: URLSearchParams[];
  /** Forms posted to the revocation endpoint, in order. */
  revocationForms: URLSearchParams[];
  discoveryRequests: number;
  /** The next token answers: a status other than 200 refuses the grant. */
  tokenStatus: number;
  tokenAnswer: TokenAnswerOptions;
  revocationStatus: number;
  /** Answers requests outside the identity server (the service); 404 when not given. */
  service?: (request: Request) => Response | Promise<Response>;
  /** The access token the next token answer carries. */
  nextAccessToken(): string;
}

let issued = 0;

/** A fresh access token for a learner, different from every one before it. */
export function accessTokenFor(claims: Record<string, unknown> = {}): string {
  issued += 1;
  return makeJwt({
    sub: 'learner-1',
    preferred_username: 'ada',
    jti: `t${issued}`,
    ...claims,
  });
}

const json = (body: unknown, status = 200) =>
  new Response(JSON.stringify(body), {
    status,
    headers: { 'Content-Type': 'application/json' },
  });

/** Replaces `fetch` with the fake server; vi.unstubAllGlobals() takes it away. */
function installFakeIdentityServer(options: { withEndSession?: boolean } = {}): FakeIdentityServer {
  const server: FakeIdentityServer = {
    tokenForms: [],
    revocationForms: [],
    discoveryRequests: 0,
    tokenStatus: 200,
    tokenAnswer: { withRefreshToken: true, withIdToken: false, expiresIn: 300 },
    revocationStatus: 200,
    nextAccessToken: () => accessTokenFor(),
  };
  const document = {
    issuer: authConfig.issuer,
    authorization_endpoint: endpoints.authorization,
    token_endpoint: endpoints.token,
    revocation_endpoint: endpoints.revocation,
    ...(options.withEndSession === false ? {} : { end_session_endpoint: endpoints.endSession }),
  };

  const answerToken = async (request: Request) => {
    server.tokenForms.push(new URLSearchParams(await request.text()));
    if (server.tokenStatus !== 200) return json({ error: 'invalid_grant' }, server.tokenStatus);
    const { withRefreshToken, withIdToken, expiresIn } = server.tokenAnswer;
    const now = Math.floor(Date.now() / 1000);
    return json({
      access_token: server.nextAccessToken(),
      token_type: 'Bearer',
      ...(expiresIn === undefined ? {} : { expires_in: expiresIn }),
      ...(withRefreshToken ? { refresh_token: `refresh-${server.tokenForms.length}` } : {}),
      ...(withIdToken
        ? {
            id_token: makeJwt({
              iss: authConfig.issuer,
              aud: authConfig.clientId,
              sub: 'learner-1',
              iat: now,
              exp: now + 300,
            }),
          }
        : {}),
    });
  };

  const fetch = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const request = new Request(input, init);
    const url = request.url.split('?')[0];
    if (url === `${authConfig.issuer}/.well-known/openid-configuration`) {
      server.discoveryRequests += 1;
      return json(document);
    }
    if (url === endpoints.token) return answerToken(request);
    if (url === endpoints.revocation) {
      server.revocationForms.push(new URLSearchParams(await request.text()));
      return new Response(null, { status: server.revocationStatus });
    }
    if (server.service) return server.service(request);
    return json({ errorCode: 'common.not_found', code: 404 }, 404);
  });
  vi.stubGlobal('fetch', fetch);
  return server;
}

/** Gives a test a world of its own: empty storage, a new fake identity server, signed out. */
export async function freshSignInWorld(): Promise<FakeIdentityServer> {
  localStorage.clear();
  forgetIdentityServer();
  const server = installFakeIdentityServer();
  await useAuthStore.getState().clearSession();
  return server;
}
