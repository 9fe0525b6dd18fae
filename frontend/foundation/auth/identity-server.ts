// The identity server's endpoints, found through its OpenID Connect discovery document, and
// the token calls made at them.
import * as oauth from 'oauth4webapi';
import { authConfig } from './auth-config';
import type { AuthTokens } from './token-storage';

export type IdentityServer = oauth.AuthorizationServer;

const client: oauth.Client = { client_id: authConfig.clientId };
const publicClient = oauth.None();

// The local service speaks plain HTTP on the loopback address; anything else must be HTTPS.
const requestOptions = (): { [oauth.allowInsecureRequests]?: boolean } =>
  new URL(authConfig.issuer).protocol === 'http:' ? { [oauth.allowInsecureRequests]: true } : {};

let lookup: Promise<IdentityServer> | null = null;

/**
 * The discovery document of the issuer, looked up once per window and shared by sign-in,
 * refresh and sign-out. A failed lookup is forgotten, so the next use tries again instead of
 * failing until the window reloads.
 */
export function discoverIdentityServer(): Promise<IdentityServer> {
  if (!lookup) {
    const issuer = new URL(authConfig.issuer);
    lookup = oauth
      .discoveryRequest(issuer, { algorithm: 'oidc', ...requestOptions() })
      .then((response) => oauth.processDiscoveryResponse(issuer, response));
    lookup.catch(() => {
      lookup = null;
    });
  }
  return lookup;
}

/** Forgets the looked-up document (tests give each case its own server). */
export function forgetIdentityServer(): void {
  lookup = null;
}

/** The tokens of a token answer; `expiresAt` only when the answer says when they expire. */
function readTokenAnswer(answer: oauth.TokenEndpointResponse, receivedAt: number): AuthTokens {
  const tokens: AuthTokens = { accessToken: answer.access_token };
  if (answer.refresh_token) tokens.refreshToken = answer.refresh_token;
  if (answer.id_token) tokens.idToken = answer.id_token;
  if (typeof answer.expires_in === 'number') tokens.expiresAt = receivedAt + 1000 * answer.expires_in;
  return tokens;
}

/**
 * Exchanges the code of an answer (its `state` already checked against the request) and the
 * request's PKCE verifier for tokens.
 */
export async function exchangeCode(
  server: IdentityServer,
  answerParameters: URLSearchParams,
  redirectUri: string,
  codeVerifier: string,
): Promise<AuthTokens> {
  const checked = oauth.validateAuthResponse(server, client, answerParameters, oauth.skipStateCheck);
  const response = await oauth.authorizationCodeGrantRequest(
    server,
    client,
    publicClient,
    checked,
    redirectUri,
    codeVerifier,
    requestOptions(),
  );
  const answer = await oauth.processAuthorizationCodeResponse(server, client, response);
  return readTokenAnswer(answer, Date.now());
}

/** Asks for new tokens with a refresh token. */
export async function requestRefresh(server: IdentityServer, refreshToken: string): Promise<AuthTokens> {
  const response = await oauth.refreshTokenGrantRequest(
    server,
    client,
    publicClient,
    refreshToken,
    requestOptions(),
  );
  const answer = await oauth.processRefreshTokenResponse(server, client, response);
  return readTokenAnswer(answer, Date.now());
}

/** Revokes a refresh token so it can never be used again. */
export async function revokeToken(server: IdentityServer, token: string): Promise<void> {
  const response = await oauth.revocationRequest(server, client, publicClient, token, requestOptions());
  await oauth.processRevocationResponse(response);
}

/** The end-session page's address, or null when the server names none. */
export function endSessionUrl(server: IdentityServer, idToken: string | undefined): string | null {
  if (!server.end_session_endpoint) return null;
  const url = new URL(server.end_session_endpoint);
  url.searchParams.set('client_id', authConfig.clientId);
  if (idToken) url.searchParams.set('id_token_hint', idToken);
  return url.toString();
}
