import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  apiClient,
  createApiClient,
  createRefreshStep,
  setAcceptLanguageProvider,
  setAccessTokenProvider,
  setAuthRefreshMiddleware,
} from './api-client';

// The network edge is a spy fetch: it records every request as sent and answers from a queue.
interface SentRequest {
  method: string;
  url: string;
  headers: Headers;
  body: string;
}

function fakeNetwork(...answers: (() => Response)[]) {
  const sent: SentRequest[] = [];
  const fetchSpy = vi.fn(async (input: RequestInfo | URL) => {
    const request = input as Request;
    sent.push({
      method: request.method,
      url: request.url,
      headers: new Headers(request.headers),
      body: await request.text(),
    });
    const next = answers.shift();
    if (!next) throw new Error('no answer queued for ' + request.url);
    return next();
  });
  vi.stubGlobal('fetch', fetchSpy);
  return sent;
}

function nth(sent: SentRequest[], index: number): SentRequest {
  const request = sent[index];
  if (!request) throw new Error(`request ${index + 1} was never sent`);
  return request;
}

const json = (status: number, body: unknown) => () =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

const feedback = { sentiment: 'good', category: 'general', message: 'Nice' } as const;

beforeEach(() => {
  setAccessTokenProvider(() => null);
  setAcceptLanguageProvider(() => 'en');
  setAuthRefreshMiddleware(null);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('request steps', () => {
  it.each([
    { name: 'signed out', token: null, language: undefined, authorization: null, acceptLanguage: 'en' },
    { name: 'empty token', token: '', language: undefined, authorization: null, acceptLanguage: 'en' },
    { name: 'signed in', token: 'abc', language: 'de', authorization: 'Bearer abc', acceptLanguage: 'de' },
  ])('$name', async ({ token, language, authorization, acceptLanguage }) => {
    const sent = fakeNetwork(json(200, { data: [] }));
    setAccessTokenProvider(() => token);
    if (language) setAcceptLanguageProvider(() => language);
    await createApiClient('http://service.test').GET('/v1/motivations');
    expect(nth(sent, 0).headers.get('Authorization')).toBe(authorization);
    expect(nth(sent, 0).headers.get('Accept-Language')).toBe(acceptLanguage);
  });

  it('writes path and query parameters as the service reads them', async () => {
    const sent = fakeNetwork(
      json(200, { data: {} }),
      json(200, { data: [], pagination: { page: 1, limit: 20, total: 0 } }),
    );
    const client = createApiClient('http://service.test');
    await client.GET('/v1/user-vocabularies/{id}', { params: { path: { id: 'a/b c' } } });
    await client.GET('/v1/user-vocabularies', {
      params: {
        query: {
          page: 2,
          cefrLevel: ['b2', 'a1'],
          context: [],
          sourceTitle: undefined,
          createdAt: { gte: '2026-01-01T00:00:00.000Z' },
          direction: 'desc',
        },
      },
    });
    expect(nth(sent, 0).url).toBe('http://service.test/v1/user-vocabularies/a%2Fb%20c');
    expect(nth(sent, 1).url).toBe(
      'http://service.test/v1/user-vocabularies?page=2&cefrLevel=b2&cefrLevel=a1' +
        '&createdAt[gte]=2026-01-01T00%3A00%3A00.000Z&direction=desc',
    );
  });

  it('sends a body as JSON', async () => {
    const sent = fakeNetwork(json(201, { data: { id: 'f1' } }));
    await createApiClient('http://service.test').POST('/v1/feedback', { body: feedback });
    expect(nth(sent, 0).headers.get('Content-Type')).toBe('application/json');
    expect(JSON.parse(nth(sent, 0).body)).toEqual(feedback);
  });
});

describe('reading answers', () => {
  it.each([
    {
      name: '204',
      answer: () => new Response(null, { status: 204 }),
      method: 'DELETE',
      data: undefined,
      error: undefined,
    },
    {
      name: '404 with Content-Length 0',
      answer: () => new Response('', { status: 404, headers: { 'Content-Length': '0' } }),
      method: 'GET',
      data: undefined,
      error: undefined,
    },
    { name: 'HEAD', answer: json(200, { data: 1 }), method: 'HEAD', data: undefined, error: undefined },
    {
      name: 'JSON success',
      answer: json(200, { data: { id: 'x' } }),
      method: 'GET',
      data: { data: { id: 'x' } },
      error: undefined,
    },
    {
      name: 'JSON failure',
      answer: json(409, { errorCode: 'a.b', code: 409 }),
      method: 'GET',
      data: undefined,
      error: { errorCode: 'a.b', code: 409 },
    },
    {
      name: 'text failure',
      answer: () => new Response('Bad gateway', { status: 502 }),
      method: 'GET',
      data: undefined,
      error: 'Bad gateway',
    },
  ])('$name', async ({ answer, method, data, error }) => {
    fakeNetwork(answer);
    const client = createApiClient('http://service.test');
    const result =
      method === 'DELETE'
        ? await client.DELETE('/v1/user-vocabularies/{id}', { params: { path: { id: 'x' } } })
        : method === 'HEAD'
          ? // The contract lists no HEAD operation; the client answers HEAD the same way for every path.
            await (client.HEAD as unknown as typeof client.GET)('/v1/preferences')
          : await client.GET('/v1/preferences');
    expect(result.data).toEqual(data);
    expect(result.error).toEqual(error);
  });

  it('rejects when the request never gets an answer', async () => {
    vi.stubGlobal('fetch', vi.fn().mockRejectedValue(new TypeError('Failed to fetch')));
    await expect(createApiClient('http://service.test').GET('/v1/preferences')).rejects.toThrow(
      'Failed to fetch',
    );
  });
});

describe('the refresh step of apiClient', () => {
  it('repeats a 401 once with the new token and the same body', async () => {
    setAccessTokenProvider(() => 'old');
    setAcceptLanguageProvider(() => 'fr');
    const refresh = vi.fn().mockResolvedValue('new');
    setAuthRefreshMiddleware(createRefreshStep(refresh));
    const sent = fakeNetwork(
      json(401, { errorCode: 'common.unauthorized', code: 401 }),
      json(201, { data: { id: 'f1' } }),
    );

    const result = await apiClient.POST('/v1/feedback', { body: feedback });

    expect(refresh).toHaveBeenCalledTimes(1);
    expect(sent).toHaveLength(2);
    expect(nth(sent, 1).method).toBe('POST');
    expect(nth(sent, 1).url).toBe(nth(sent, 0).url);
    expect(nth(sent, 1).body).toBe(nth(sent, 0).body);
    expect(JSON.parse(nth(sent, 1).body)).toEqual(feedback);
    expect(nth(sent, 1).headers.get('Authorization')).toBe('Bearer new');
    expect(nth(sent, 1).headers.get('Accept-Language')).toBe('fr');
    expect(result.data).toEqual({ data: { id: 'f1' } });
  });

  it.each([
    {
      name: 'a second 401 is returned as it stands',
      refreshed: 'new',
      answers: [
        json(401, { errorCode: 'common.unauthorized', code: 401 }),
        json(401, { errorCode: 'again', code: 401 }),
      ],
      requests: 2,
      errorCode: 'again',
    },
    {
      name: 'without a new token the 401 stands',
      refreshed: null,
      answers: [json(401, { errorCode: 'common.unauthorized', code: 401 })],
      requests: 1,
      errorCode: 'common.unauthorized',
    },
  ])('$name', async ({ refreshed, answers, requests, errorCode }) => {
    setAccessTokenProvider(() => 'old');
    const refresh = vi.fn().mockResolvedValue(refreshed);
    setAuthRefreshMiddleware(createRefreshStep(refresh));
    const sent = fakeNetwork(...answers);

    const result = await apiClient.GET('/v1/preferences');

    expect(refresh).toHaveBeenCalledTimes(1);
    expect(sent).toHaveLength(requests);
    expect(result.response.status).toBe(401);
    expect(result.error).toMatchObject({ errorCode });
  });

  it('leaves other statuses alone', async () => {
    const refresh = vi.fn();
    setAuthRefreshMiddleware(createRefreshStep(refresh));
    fakeNetwork(json(403, { errorCode: 'common.forbidden', code: 403 }));
    const result = await apiClient.GET('/v1/preferences');
    expect(refresh).not.toHaveBeenCalled();
    expect(result.error).toMatchObject({ errorCode: 'common.forbidden' });
  });
});
