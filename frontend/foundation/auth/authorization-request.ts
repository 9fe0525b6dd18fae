// One sign-in attempt: its PKCE pair, its `state`, the identity server's page to open, and the
// reading of the answer that comes back.
import * as oauth from 'oauth4webapi';
import { getAcceptLanguage } from '../api/api-client';
import { authConfig } from './auth-config';
import type { IdentityServer } from './identity-server';

export interface AuthorizationRequest {
  url: string;
  state: string;
  codeVerifier: string;
  redirectUri: string;
}

/** A failed sign-in answer as the screens see it. */
export interface AuthFailure {
  code: string;
  message: string;
  params?: Record<string, string>;
}

export type AuthAnswer = { type: 'success'; params: URLSearchParams } | { type: 'error'; error: AuthFailure };

export const STATE_MISMATCH: AuthFailure = {
  code: 'state_mismatch',
  message: 'Cross-Site request verification failed. Cached state and returned state do not match.',
};

const CODE_VERIFIER_LENGTH = 128;
const STATE_LENGTH = 10;

/** Random URL-safe text (letters, digits, "-" and "_") of the given length. */
function randomUrlSafeText(length: number): string {
  const bytes = crypto.getRandomValues(new Uint8Array(Math.ceil((length * 3) / 4)));
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '').slice(0, length);
}

/** The `ui_locales` value for an interface language; the identity server knows Chinese as zh-CN. */
function uiLocalesFor(language: string): string {
  return language === 'zh' ? 'zh-CN' : language;
}

/** Makes the request of one mounted sign-in screen, with its page address on the identity server. */
export async function createAuthorizationRequest(
  server: IdentityServer,
  redirectUri = authConfig.redirectUri,
): Promise<AuthorizationRequest> {
  if (!server.authorization_endpoint) throw new Error('the identity server names no authorization endpoint');
  const codeVerifier = randomUrlSafeText(CODE_VERIFIER_LENGTH);
  const state = randomUrlSafeText(STATE_LENGTH);
  const parameters: [string, string][] = [
    ['code_challenge', await oauth.calculatePKCECodeChallenge(codeVerifier)],
    ['ui_locales', uiLocalesFor(getAcceptLanguage())],
    ['code_challenge_method', 'S256'],
    ['redirect_uri', redirectUri],
    ['client_id', authConfig.clientId],
    ['response_type', 'code'],
    ['state', state],
    ['scope', authConfig.scopes.join(' ')],
  ];
  const query = parameters.map(([name, value]) => `${name}=${encodeURIComponent(value)}`).join('&');
  return {
    url: `${server.authorization_endpoint}?${query}`,
    state,
    codeVerifier,
    redirectUri,
  };
}

/** Asks the identity server to go straight to one social sign-in provider. */
export function withProviderHint(url: string, provider: string): string {
  return `${url}${url.includes('?') ? '&' : '?'}kc_idp_hint=${encodeURIComponent(provider)}`;
}

/** The identity server's registration page, which takes the same parameters. */
export function registrationUrl(url: string): string {
  return url.replace('/protocol/openid-connect/auth', '/protocol/openid-connect/registrations');
}

/** A link or address that answers this request: it begins with the request's redirect URI. */
export function isAnswerAddress(request: AuthorizationRequest, address: unknown): address is string {
  return typeof address === 'string' && address.startsWith(request.redirectUri);
}

/** Reads an answer address against the request it claims to answer. */
export function parseAuthAnswer(request: AuthorizationRequest, address: string): AuthAnswer {
  const query = address.indexOf('?');
  const params = new URLSearchParams(query < 0 ? '' : address.slice(query + 1).split('#')[0]);
  if (params.get('state') !== request.state) return { type: 'error', error: STATE_MISMATCH };
  const error = params.get('error');
  if (error !== null) {
    return {
      type: 'error',
      error: {
        code: error,
        message: params.get('error_description') ?? error,
        params: Object.fromEntries(params),
      },
    };
  }
  return { type: 'success', params };
}
