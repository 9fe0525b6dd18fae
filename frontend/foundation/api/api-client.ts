// The one service client of each window, and the two sources its request steps read.
import createClient, { type Client, type Middleware, type MiddlewareCallbackParams } from 'openapi-fetch';
import { API_URL } from '../config';
import { serializeQuery } from './query-serializer';
import type { paths } from './schema';

export type ApiClient = Client<paths>;

type AccessTokenProvider = () => string | null | undefined;
type AcceptLanguageProvider = () => string;

// The session store installs itself as the token source when its module loads; until then
// every request goes out signed out.
let accessTokenProvider: AccessTokenProvider = () => null;
// The interface-language runtime installs the resolved language when it starts.
let acceptLanguageProvider: AcceptLanguageProvider = () => 'en';

export function setAccessTokenProvider(provider: AccessTokenProvider): void {
  accessTokenProvider = provider;
}

/** The current access token, or null when signed out. */
export function readAccessToken(): string | null {
  return accessTokenProvider() || null;
}

export function setAcceptLanguageProvider(provider: AcceptLanguageProvider): void {
  acceptLanguageProvider = provider;
}

/** The value every request sends as `Accept-Language`. */
export function getAcceptLanguage(): string {
  return acceptLanguageProvider();
}

const bearerStep: Middleware = {
  onRequest({ request }) {
    const token = readAccessToken();
    // Signed out means no Authorization header at all, never an empty bearer.
    if (token) request.headers.set('Authorization', `Bearer ${token}`);
  },
};

const languageStep: Middleware = {
  onRequest({ request }) {
    request.headers.set('Accept-Language', getAcceptLanguage());
  },
};

/**
 * A client for `baseUrl` with the bearer step and then the language step. It has no refresh
 * step; `apiClient` adds that slot.
 */
export function createApiClient(baseUrl: string): ApiClient {
  const client = createClient<paths>({
    baseUrl,
    // Looked up per request, so a fetch replaced after start-up (tests, instrumentation) is used.
    fetch: (request) => globalThis.fetch(request),
    querySerializer: serializeQuery,
  });
  client.use(bearerStep, languageStep);
  return client;
}

/** What a response step receives: the request as it was sent (replayable) and its answer. */
type ResponseStepParams = MiddlewareCallbackParams & { response: Response };

/** A step that sees every answer of `apiClient` and may put another answer in its place. */
export interface ResponseStep {
  onResponse(params: ResponseStepParams): Promise<Response | undefined> | Response | undefined;
}

let responseStep: ResponseStep | null = null;

/**
 * Installs the step that answers a 401 (the sign-in session's refresh), or removes it with null.
 * Requests already in flight use the step that is installed when their answer arrives.
 */
export function setAuthRefreshMiddleware(step: ResponseStep | null): void {
  responseStep = step;
}

// The web engine consumes a request's body when it is sent, so a copy of every request is
// kept until its answer is in; the response step can then send it again unchanged.
const sentRequests = new Map<string, Request>();

const responseStepSlot: Middleware = {
  onRequest({ request, id }) {
    if (responseStep) sentRequests.set(id, request.clone());
  },
  async onResponse(params) {
    const replayable = sentRequests.get(params.id);
    sentRequests.delete(params.id);
    if (!responseStep) return undefined;
    return responseStep.onResponse({ ...params, request: replayable ?? params.request });
  },
  onError({ id }) {
    sentRequests.delete(id);
  },
};

/**
 * The response step of the sign-in session: on a 401, wait for `refresh` (the window's one
 * shared refresh); when it yields a token, send the same request once more with that token,
 * straight to fetch and not through the request steps again, and use that answer whatever its
 * status. Without a token the 401 stands.
 */
export function createRefreshStep(refresh: () => Promise<string | null>): ResponseStep {
  return {
    async onResponse({ request, response, options }) {
      if (response.status !== 401) return undefined;
      const token = await refresh();
      if (!token) return undefined;
      const headers = new Headers(request.headers);
      headers.set('Authorization', `Bearer ${token}`);
      const repeated = await options.fetch(new Request(request, { headers }));
      answersAfterRefresh.add(repeated);
      return repeated;
    },
  };
}

// The answers of requests sent once more with a refreshed token.
const answersAfterRefresh = new WeakSet<Response>();

/**
 * Whether an answer is that of a request repeated after the session was refreshed: a 401 then
 * refuses the request itself, while any other 401 only says the session could not be renewed.
 */
export function isAnswerAfterRefresh(response: Response): boolean {
  return answersAfterRefresh.has(response);
}

/** The shared client: base `API_URL`, bearer step, language step, then the refresh slot. */
export const apiClient: ApiClient = createApiClient(API_URL);
apiClient.use(responseStepSlot);
