import * as oauth from 'oauth4webapi';
import { afterEach, describe, expect, it } from 'vitest';
import { setAcceptLanguageProvider } from '../api/api-client';
import { authConfig } from './auth-config';
import {
  STATE_MISMATCH,
  createAuthorizationRequest,
  parseAuthAnswer,
  registrationUrl,
  withProviderHint,
  type AuthorizationRequest,
} from './authorization-request';
import { endpoints } from './fake-identity-server';
import type { IdentityServer } from './identity-server';

const server: IdentityServer = {
  issuer: authConfig.issuer,
  authorization_endpoint: endpoints.authorization,
  token_endpoint: endpoints.token,
};

afterEach(() => setAcceptLanguageProvider(() => 'en'));

describe('the authorization request', () => {
  it('lists its parameters in a fixed order, with a PKCE S256 pair and a short state', async () => {
    const request = await createAuthorizationRequest(server, 'korvel://callback');
    const [address, query] = request.url.split('?');
    expect(address).toBe(endpoints.authorization);
    const params = new URLSearchParams(query);
    expect([...params.keys()]).toEqual([
      'code_challenge',
      'ui_locales',
      'code_challenge_method',
      'redirect_uri',
      'client_id',
      'response_type',
      'state',
      'scope',
    ]);
    expect(Object.fromEntries(params)).toMatchObject({
      code_challenge: await oauth.calculatePKCECodeChallenge(request.codeVerifier),
      ui_locales: 'en',
      code_challenge_method: 'S256',
      redirect_uri: 'korvel://callback',
      client_id: 'korvel-mobile',
      response_type: 'code',
      state: request.state,
      scope: 'openid profile email offline_access',
    });
    // Spaces are sent as %20, which every form reader decodes alike.
    expect(query).toContain('scope=openid%20profile%20email%20offline_access');
    expect(request.codeVerifier).toMatch(/^[A-Za-z0-9_-]{128}$/);
    expect(request.state).toMatch(/^[A-Za-z0-9_-]{10}$/);
  });

  it('never repeats a verifier or a state', async () => {
    const requests = await Promise.all([1, 2, 3].map(() => createAuthorizationRequest(server)));
    expect(new Set(requests.map((r) => r.codeVerifier)).size).toBe(3);
    expect(new Set(requests.map((r) => r.state)).size).toBe(3);
  });

  it.each([
    ['zh', 'zh-CN'],
    ['en', 'en'],
    ['pt', 'pt'],
    ['ja', 'ja'],
  ])('sends the interface language %s as ui_locales %s', async (language, sent) => {
    setAcceptLanguageProvider(() => language);
    const { url } = await createAuthorizationRequest(server);
    expect(new URL(url).searchParams.get('ui_locales')).toBe(sent);
  });

  it('refuses a server without an authorization endpoint', async () => {
    await expect(createAuthorizationRequest({ issuer: authConfig.issuer })).rejects.toThrow();
  });
});

describe('variants of the address', () => {
  it.each([
    {
      url: 'https://id.example/auth?state=s',
      provider: 'google',
      expected: 'https://id.example/auth?state=s&kc_idp_hint=google',
    },
    {
      url: 'https://id.example/auth',
      provider: 'google',
      expected: 'https://id.example/auth?kc_idp_hint=google',
    },
    {
      url: 'https://id.example/auth?a=1',
      provider: 'my idp/é',
      expected: 'https://id.example/auth?a=1&kc_idp_hint=my%20idp%2F%C3%A9',
    },
  ])('a provider hint on $url', ({ url, provider, expected }) => {
    expect(withProviderHint(url, provider)).toBe(expected);
  });

  it('sends registration to the registration page with the same parameters', () => {
    const url = `${endpoints.authorization}?state=abc&client_id=korvel-mobile`;
    expect(registrationUrl(url)).toBe(
      `${authConfig.issuer}/protocol/openid-connect/registrations?state=abc&client_id=korvel-mobile`,
    );
  });
});

describe('reading an answer', () => {
  const request: AuthorizationRequest = {
    url: endpoints.authorization,
    state: 'Ab3_-xYz09',
    codeVerifier: 'v'.repeat(128),
    redirectUri: 'korvel://callback',
  };

  it.each([
    {
      name: 'a code with the right state',
      address: 'korvel://callback?code=c1&state=Ab3_-xYz09',
      expected: { type: 'success', code: 'c1' },
    },
    {
      name: 'another state',
      address: 'korvel://callback?code=c1&state=other',
      expected: { type: 'error', error: STATE_MISMATCH },
    },
    {
      name: 'no state at all',
      address: 'korvel://callback?code=c1',
      expected: { type: 'error', error: STATE_MISMATCH },
    },
    {
      name: 'an error of the server',
      address: 'korvel://callback?error=access_denied&error_description=Denied%20by%20you&state=Ab3_-xYz09',
      expected: {
        type: 'error',
        error: {
          code: 'access_denied',
          message: 'Denied by you',
          params: {
            error: 'access_denied',
            error_description: 'Denied by you',
            state: 'Ab3_-xYz09',
          },
        },
      },
    },
  ])('$name', ({ address, expected }) => {
    const answer = parseAuthAnswer(request, address);
    if (answer.type === 'success')
      expect({ type: 'success', code: answer.params.get('code') }).toEqual(expected);
    else expect(answer).toEqual(expected);
  });

  it('reports a wrong state before an error the answer carries', () => {
    expect(parseAuthAnswer(request, 'korvel://callback?error=access_denied&state=x')).toEqual({
      type: 'error',
      error: STATE_MISMATCH,
    });
  });
});
