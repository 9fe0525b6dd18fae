// A small world for the word hooks' tests: a fake service behind fetch, a query cache, a
// signed-in learner with one profile, and builders of saved words.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { vi } from 'vitest';
import { createApiClient } from '../../api/api-client';
import { useAuthStore } from '../../auth/auth-store';
import { TOKEN_KEYS } from '../../auth/token-storage';
import type { UserVocabulary } from './words-records';

export const PROFILE_ID = 'profile-de';

/** What a route answers: a status and a body, or no answer at all. */
export type RouteAnswer = { status: number; body?: unknown } | 'offline' | Promise<never>;

/** Routes keyed "METHOD /path"; profiles are answered unless a route says otherwise. */
export function fakeService(
  routes: Record<string, (request: Request) => RouteAnswer | Promise<RouteAnswer>>,
) {
  const requests: { line: string; url: URL; body: unknown; signal: AbortSignal }[] = [];
  vi.stubGlobal('fetch', async (request: Request) => {
    const url = new URL(request.url);
    const line = `${request.method} ${url.pathname}`;
    const text = await request.clone().text();
    requests.push({ line, url, body: text ? JSON.parse(text) : undefined, signal: request.signal });
    const route =
      routes[line] ??
      (line === 'GET /v1/preferences/profiles'
        ? () => ({
            status: 200,
            body: { data: [{ id: PROFILE_ID, targetLanguage: 'de', isDefault: true, archivedAt: null }] },
          })
        : () => ({ status: 404, body: { errorCode: 'common.not_found', code: 404 } }));
    const answer = await route(request);
    if (answer === 'offline') throw new TypeError('Failed to fetch');
    return new Response(answer.body === undefined ? null : JSON.stringify(answer.body), {
      status: answer.status,
      headers: { 'Content-Type': 'application/json' },
    });
  });
  return { requests, linesOf: (prefix: string) => requests.filter((r) => r.line.startsWith(prefix)) };
}

export const client = createApiClient('http://service.test');

export function newQueryClient() {
  return new QueryClient({ defaultOptions: { queries: { retry: false } } });
}

export function wrapperOf(queryClient: QueryClient) {
  return ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
}

let nextId = 1;

export function createUserVocabulary(
  overrides: Partial<UserVocabulary> = {},
  lemma = 'Hund',
): UserVocabulary {
  const id = `uv-${nextId++}`;
  return {
    id,
    vocabularyId: `v-${id}`,
    createdAt: '2026-06-15T08:00:00.000Z',
    vocabulary: { id: `v-${id}`, language: 'de', lemma },
    ...overrides,
  };
}

export function pageOf(words: UserVocabulary[], page = 1, total = words.length, limit = 20) {
  return { data: words, pagination: { page, limit, total } };
}

/** Signs the window in as this learner, or out with null. */
export function signIn(id: string | null) {
  useAuthStore.setState({
    isLoading: false,
    isAuthenticated: id !== null,
    user: id ? { id, roles: [] } : null,
  });
}

/** Leaves a learner's session in token storage, for a window that hydrates its session store. */
export function storeSessionTokens(subject = 'learner-1') {
  const part = (value: unknown) => btoa(JSON.stringify(value)).replace(/=+$/u, '');
  const expiresAt = Date.now() + 3600_000;
  localStorage.setItem(
    TOKEN_KEYS.accessToken,
    `${part({ alg: 'none' })}.${part({ sub: subject, exp: Math.floor(expiresAt / 1000) })}.`,
  );
  localStorage.setItem(TOKEN_KEYS.expiresAt, String(expiresAt));
}
