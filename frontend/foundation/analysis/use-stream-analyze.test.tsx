// The analysis stream as a screen uses it, with a scripted fetch: every answer shape is
// written out chunk by chunk, including bodies that break or never finish.
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setAccessTokenProvider } from '../api/api-client';
import { forceRefreshSession } from '../auth/session-refresh';
import { StreamTransportError } from './server-sent-events';
import { useStreamAnalyzeLexicon, useStreamAnalyzePhrase } from './use-stream-analyze';

vi.mock('../auth/session-refresh', () => ({ forceRefreshSession: vi.fn() }));

const BASE = 'https://service.test';
const WORD = {
  word: 'running',
  selectedText: 'She was running.',
  profileId: 'p1',
};

interface SentRequest {
  url: string;
  headers: Headers;
  body: string;
  signal: AbortSignal;
}

/** A body the test writes to: chunks, then an end or a break. */
function scriptedBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({
    start: (c) => void (controller = c),
  });
  const encoder = new TextEncoder();
  return {
    body,
    write: (text: string) => controller.enqueue(encoder.encode(text)),
    end: () => controller.close(),
    fail: (error: unknown) => controller.error(error),
  };
}

type Answer = Error | { status: number; body: ReadableStream<Uint8Array> | string | null };

function fakeResponse(status: number, body: ReadableStream<Uint8Array> | string | null) {
  const stream = typeof body === 'string' ? streamOf(body) : body;
  return {
    status,
    ok: status >= 200 && status < 300,
    body: stream,
    text: () => new Response(stream).text(),
    json: async () => JSON.parse(await new Response(stream).text()) as unknown,
  } as unknown as Response;
}

function streamOf(...chunks: string[]): ReadableStream<Uint8Array> {
  const script = scriptedBody();
  chunks.forEach(script.write);
  script.end();
  return script.body;
}

let sent: SentRequest[];

function sentAt(index: number): SentRequest {
  const request = sent[index];
  if (!request) throw new Error(`no request #${index} was sent`);
  return request;
}
let answers: Array<(request: SentRequest) => Answer | Promise<Answer>>;

beforeEach(() => {
  sent = [];
  answers = [];
  setAccessTokenProvider(() => 'token-1');
  vi.mocked(forceRefreshSession).mockReset();
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const request: SentRequest = {
      url,
      headers: new Headers(init.headers),
      body: String(init.body),
      signal: init.signal!,
    };
    sent.push(request);
    const next = answers.shift();
    if (!next) throw new Error(`unexpected request to ${url}`);
    const answer = await next(request);
    if (answer instanceof Error) throw answer;
    return fakeResponse(answer.status, answer.body);
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
  setAccessTokenProvider(() => null);
});

const sse = (...frames: string[]) => streamOf(...frames);
const FINAL = 'event: final\ndata: {"lemma":"run","partOfSpeech":"verb"}\n\n';
const FALLBACK_OK = {
  status: 200,
  body: JSON.stringify({ data: { lemma: 'run', from: 'fallback' } }),
};

/** Runs `start` and gives its outcome without throwing. */
async function settle<T>(run: () => Promise<T>) {
  try {
    return { value: await run(), failure: undefined };
  } catch (failure) {
    return { value: undefined, failure };
  }
}

describe('the stream request', () => {
  it('sends the body with its headers and shows the partial result before the final one', async () => {
    const body = scriptedBody();
    answers.push(() => ({ status: 200, body: body.body }));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    let done!: Promise<unknown>;
    act(() => void (done = hook.result.current.start(WORD)));

    body.write('event: partial\r\ndata: {"lemma":"run"}\r\n\r\n');
    await waitFor(() => expect(hook.result.current.partial).toEqual({ lemma: 'run' }));
    expect(hook.result.current.isStreaming).toBe(true);
    expect(hook.result.current.data).toBeNull();

    body.write(FINAL);
    body.end();
    await act(async () => void (await done));
    expect(hook.result.current.data).toEqual({
      lemma: 'run',
      partOfSpeech: 'verb',
    });
    expect(hook.result.current.partial).toEqual({ lemma: 'run' });
    expect(hook.result.current.isStreaming).toBe(false);

    const request = sentAt(0);
    expect(request.url).toBe(`${BASE}/v1/lexicons/analyze/stream`);
    expect(JSON.parse(request.body)).toEqual(WORD);
    expect(Object.fromEntries([...request.headers].map(([k, v]) => [k.toLowerCase(), v]))).toEqual({
      'content-type': 'application/json',
      accept: 'text/event-stream',
      'accept-language': 'en',
      authorization: 'Bearer token-1',
    });
  });

  it('takes the last of two final events, and sends no Authorization when signed out', async () => {
    setAccessTokenProvider(() => null);
    answers.push(() => ({
      status: 200,
      body: sse('event: final\ndata: {"lemma":"one"}\n\n', FINAL),
    }));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    await act(() => hook.result.current.start(WORD));
    expect(hook.result.current.data).toEqual({
      lemma: 'run',
      partOfSpeech: 'verb',
    });
    expect(sentAt(0).headers.has('authorization')).toBe(false);
  });
});

describe('failures', () => {
  const cases: Array<{
    name: string;
    stream: () => Answer;
    fallback: boolean;
    failure?: (error: unknown) => void;
  }> = [
    {
      name: 'no answer at all',
      stream: () => new TypeError('Failed to fetch'),
      fallback: true,
    },
    {
      name: 'the connection breaking during the body',
      stream: () => {
        const body = scriptedBody();
        body.write('event: partial\ndata: {"lemma":"run"}\n\n');
        body.fail(new TypeError('network error'));
        return { status: 200, body: body.body };
      },
      fallback: true,
    },
    {
      name: 'an answer without a body',
      stream: () => ({ status: 200, body: null }),
      fallback: true,
    },
    {
      name: 'a final frame without its blank line',
      stream: () => ({
        status: 200,
        body: sse('event: final\ndata: {"lemma":"run"}\n'),
      }),
      fallback: true,
    },
    {
      name: 'an HTTP error with an error body',
      stream: () => ({
        status: 400,
        body: '{"errorCode":"common.bad_request","code":400}',
      }),
      fallback: false,
      failure: (error) => expect(error).toEqual({ errorCode: 'common.bad_request', code: 400 }),
    },
    {
      name: 'an HTTP error whose body is not JSON',
      stream: () => ({ status: 502, body: '<html>bad gateway</html>' }),
      fallback: false,
      failure: (error) => expect(error).toEqual({ error: { code: 502 } }),
    },
    {
      name: 'partial results and then an error event',
      stream: () => ({
        status: 200,
        body: sse(
          'event: partial\ndata: {"lemma":"qwx"}\n\n',
          'event: error\ndata: {"errorCode":"analysis.word.unknown","code":422}\n\n',
        ),
      }),
      fallback: false,
      failure: (error) =>
        expect(error).toEqual({
          errorCode: 'analysis.word.unknown',
          code: 422,
        }),
    },
    {
      name: 'frame data that is not JSON',
      stream: () => ({
        status: 200,
        body: sse('event: final\ndata: {lemma\n\n'),
      }),
      fallback: false,
      failure: (error) => expect(error).toBeInstanceOf(SyntaxError),
    },
  ];

  it.each(cases)('$name', async ({ stream, fallback, failure }) => {
    answers.push(stream);
    if (fallback) answers.push(() => FALLBACK_OK);
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    const outcome = await act(() => settle(() => hook.result.current.start(WORD)));

    expect(sent.map((r) => r.url.slice(BASE.length))).toEqual(
      fallback ? ['/v1/lexicons/analyze/stream', '/v1/lexicons/analyze'] : ['/v1/lexicons/analyze/stream'],
    );
    expect(hook.result.current.isStreaming).toBe(false);
    if (fallback) {
      expect(outcome.value).toEqual({ lemma: 'run', from: 'fallback' });
      expect(hook.result.current.data).toEqual({
        lemma: 'run',
        from: 'fallback',
      });
      expect(hook.result.current.partial).toBeNull();
      expect(hook.result.current.error).toBeNull();
    } else {
      failure!(outcome.failure);
      expect(hook.result.current.error).toBe(outcome.failure);
      expect(hook.result.current.data).toBeNull();
    }
  });

  it('shows partial results while streaming even when an error event ends the run', async () => {
    const body = scriptedBody();
    answers.push(() => ({ status: 200, body: body.body }));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    let done!: Promise<unknown>;
    act(() => void (done = settle(() => hook.result.current.start(WORD))));
    body.write('event: partial\ndata: {"lemma":"qwx"}\n\n');
    await waitFor(() => expect(hook.result.current.partial).toEqual({ lemma: 'qwx' }));
    body.write('event: error\ndata: {"errorCode":"analysis.word.unknown"}\n\n');
    // The failure waits for the end of the stream.
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(hook.result.current.error).toBeNull();
    body.end();
    await act(async () => void (await done));
    expect(hook.result.current.error).toEqual({
      errorCode: 'analysis.word.unknown',
    });
  });

  it('sends the fallback with the token of now and the Accept of its kind', async () => {
    for (const [useHook, body, path, accept] of [
      [useStreamAnalyzeLexicon, WORD, '/v1/lexicons/analyze', null],
      [useStreamAnalyzePhrase, { sourceText: 'kick the bucket' }, '/v1/phrases/analyze', 'application/json'],
    ] as const) {
      sent = [];
      setAccessTokenProvider(() => 'token-1');
      answers.push(() => {
        setAccessTokenProvider(() => 'token-2');
        return new TypeError('Failed to fetch');
      });
      answers.push(() => FALLBACK_OK);
      const hook = renderHook(() => useHook(BASE));
      await act(() => (hook.result.current.start as (b: typeof body) => Promise<unknown>)(body));
      const fallback = sentAt(1);
      expect(fallback.url).toBe(BASE + path);
      expect(fallback.headers.get('accept')).toBe(accept);
      expect(fallback.headers.get('authorization')).toBe('Bearer token-2');
      expect(fallback.headers.get('content-type')).toBe('application/json');
      expect(JSON.parse(fallback.body)).toEqual(body);
      expect(fallback.signal).toBe(sentAt(0).signal);
    }
  });

  it('makes a failed fallback the error, without a refresh', async () => {
    answers.push(() => ({ status: 200, body: null }));
    answers.push(() => ({
      status: 401,
      body: '{"errorCode":"common.unauthorized","code":401}',
    }));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    const outcome = await act(() => settle(() => hook.result.current.start(WORD)));
    expect(outcome.failure).toEqual({
      errorCode: 'common.unauthorized',
      code: 401,
    });
    expect(hook.result.current.error).toBe(outcome.failure);
    expect(forceRefreshSession).not.toHaveBeenCalled();
    expect(sent).toHaveLength(2);
  });

  it('reports an unusable stream as a StreamTransportError only to the fallback', async () => {
    answers.push(() => ({
      status: 200,
      body: sse('event: partial\ndata: {}\n\n'),
    }));
    answers.push(() => new TypeError('Failed to fetch'));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    const outcome = await act(() => settle(() => hook.result.current.start(WORD)));
    // The fallback's own failure is what the screen sees.
    expect(outcome.failure).toBeInstanceOf(TypeError);
    expect(outcome.failure).not.toBeInstanceOf(StreamTransportError);
    expect(hook.result.current.error).toBe(outcome.failure);
  });
});

describe('a refreshed session', () => {
  it('repeats the stream request once with the new token', async () => {
    vi.mocked(forceRefreshSession).mockResolvedValue('token-new');
    answers.push(() => ({
      status: 401,
      body: '{"errorCode":"common.unauthorized","code":401}',
    }));
    answers.push(() => ({ status: 200, body: sse(FINAL) }));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    await act(() => hook.result.current.start(WORD));
    expect(hook.result.current.data).toEqual({
      lemma: 'run',
      partOfSpeech: 'verb',
    });
    expect(sent.map((r) => r.headers.get('authorization'))).toEqual(['Bearer token-1', 'Bearer token-new']);
    expect(sentAt(1).body).toBe(sentAt(0).body);
  });

  it('lets the 401 stand when the refresh gives no token, and a second 401 too', async () => {
    const unauthorized = '{"errorCode":"common.unauthorized","code":401}';
    for (const refreshed of [null, 'token-new']) {
      sent = [];
      vi.mocked(forceRefreshSession).mockResolvedValue(refreshed);
      answers.push(() => ({ status: 401, body: unauthorized }));
      if (refreshed) answers.push(() => ({ status: 401, body: unauthorized }));
      const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
      const outcome = await act(() => settle(() => hook.result.current.start(WORD)));
      expect(outcome.failure).toEqual(JSON.parse(unauthorized));
      expect(sent).toHaveLength(refreshed ? 2 : 1);
    }
  });
});

describe('cancellation', () => {
  it('a second start cancels the first without touching the new run', async () => {
    const first = scriptedBody();
    answers.push((request) => {
      request.signal.addEventListener('abort', () => first.fail(request.signal.reason));
      return { status: 200, body: first.body };
    });
    const second = scriptedBody();
    answers.push(() => ({ status: 200, body: second.body }));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));

    let firstRun!: Promise<{ failure: unknown }>;
    act(() => void (firstRun = settle(() => hook.result.current.start(WORD))));
    first.write('event: partial\ndata: {"lemma":"old"}\n\n');
    await waitFor(() => expect(hook.result.current.partial).toEqual({ lemma: 'old' }));

    let secondRun!: Promise<unknown>;
    act(
      () =>
        void (secondRun = hook.result.current.start({
          ...WORD,
          word: 'jumped',
        })),
    );
    expect(sentAt(0).signal.aborted).toBe(true);
    const { failure } = await act(() => firstRun);
    expect(failure).toBeDefined();
    expect(hook.result.current.error).toBeNull();
    expect(hook.result.current.isStreaming).toBe(true);
    expect(hook.result.current.partial).toBeNull();

    second.write(FINAL);
    second.end();
    await act(async () => void (await secondRun));
    expect(hook.result.current.data).toEqual({
      lemma: 'run',
      partOfSpeech: 'verb',
    });
    expect(hook.result.current.isStreaming).toBe(false);
  });

  it('never applies a cancelled run that falls back, and reset clears everything', async () => {
    let releaseFallback!: () => void;
    answers.push(() => new TypeError('Failed to fetch'));
    answers.push(
      () =>
        new Promise<Answer>((resolve) => {
          releaseFallback = () => resolve(FALLBACK_OK);
        }),
    );
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    let run!: Promise<{ failure: unknown }>;
    act(() => void (run = settle(() => hook.result.current.start(WORD))));
    await waitFor(() => expect(sent).toHaveLength(2));

    act(() => hook.result.current.reset());
    releaseFallback();
    const { failure } = await act(() => run);
    expect(failure).toBeDefined();
    expect(hook.result.current).toMatchObject({
      partial: null,
      data: null,
      error: null,
      isStreaming: false,
    });
  });

  it('unmounting aborts the run in progress', async () => {
    answers.push(() => ({ status: 200, body: scriptedBody().body }));
    const hook = renderHook(() => useStreamAnalyzeLexicon(BASE));
    act(() => void settle(() => hook.result.current.start(WORD)));
    await waitFor(() => expect(sent).toHaveLength(1));
    hook.unmount();
    expect(sentAt(0).signal.aborted).toBe(true);
  });
});
