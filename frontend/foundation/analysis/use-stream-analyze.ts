// The analysis stream: one run per mounted hook that shows partial results as they arrive,
// repeats once after a refreshed session, falls back once to the plain request when the
// stream itself is unusable, and is cancelled by a new run, a reset or unmounting.
import { useCallback, useEffect, useRef, useState } from 'react';
import { getAcceptLanguage, readAccessToken } from '../api/api-client';
import { forceRefreshSession } from '../auth/session-refresh';
import type { DataEnvelope } from '../api/envelope';
import type {
  LexiconAnalysis,
  LexiconAnalyzeRequest,
  PhraseAnalysis,
  PhraseAnalyzeRequest,
} from './analysis-types';
import { readSseStream, StreamTransportError } from './server-sent-events';

interface StreamCalls {
  streamPath: string;
  fallbackPath: string;
  /** The `Accept` header of the fallback request; none is sent when absent. */
  fallbackAccept?: string;
}

interface StreamAnalyzeState<Body, Result> {
  partial: Partial<Result> | null;
  data: Result | null;
  isStreaming: boolean;
  error: unknown;
  start: (body: Body) => Promise<Result>;
  reset: () => void;
}

function requestHeaders(accept: string | undefined, token: string | null): Headers {
  const headers = new Headers({ 'Content-Type': 'application/json' });
  if (accept) headers.set('Accept', accept);
  headers.set('Accept-Language', getAcceptLanguage());
  if (token) headers.set('Authorization', `Bearer ${token}`);
  return headers;
}

/** The failure of an answer that is not a success: its JSON body, else its status. */
async function failureOf(response: Response): Promise<unknown> {
  const text = await response.text().catch(() => '');
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return { error: { code: response.status } };
  }
}

// The web engine's `fetch` rejects with a TypeError when no answer came at all and when the
// connection broke while the body was being read.
function calledForFallback(failure: unknown): boolean {
  return failure instanceof StreamTransportError || failure instanceof TypeError;
}

function createStreamAnalyzeHook<Body, Result>(calls: StreamCalls) {
  return function useStreamAnalyze(baseUrl: string): StreamAnalyzeState<Body, Result> {
    const [partial, setPartial] = useState<Partial<Result> | null>(null);
    const [data, setData] = useState<Result | null>(null);
    const [isStreaming, setIsStreaming] = useState(false);
    const [error, setError] = useState<unknown>(null);
    const controllerRef = useRef<AbortController | null>(null);

    useEffect(
      () => () => {
        controllerRef.current?.abort();
        controllerRef.current = null;
      },
      [],
    );

    const start = useCallback(
      async (body: Body): Promise<Result> => {
        controllerRef.current?.abort();
        const controller = new AbortController();
        controllerRef.current = controller;
        const { signal } = controller;
        setPartial(null);
        setData(null);
        setError(null);
        setIsStreaming(true);

        const json = JSON.stringify(body);
        const send = (path: string, accept: string | undefined, token: string | null) =>
          fetch(baseUrl + path, {
            method: 'POST',
            headers: requestHeaders(accept, token),
            body: json,
            signal,
          });

        const stream = async (): Promise<Result> => {
          let response = await send(calls.streamPath, 'text/event-stream', readAccessToken());
          if (response.status === 401) {
            const token = await forceRefreshSession();
            if (token) response = await send(calls.streamPath, 'text/event-stream', token);
          }
          if (!response.ok) throw await failureOf(response);

          // A later `final` or `error` replaces an earlier one; both count once the body has ended.
          const kept: {
            final?: { value: Result };
            error?: { value: unknown };
          } = {};
          await readSseStream(response.body, (frame) => {
            const value = JSON.parse(frame.data) as unknown;
            if (frame.event === 'partial') {
              if (!signal.aborted) setPartial(value as Partial<Result>);
            } else if (frame.event === 'final') {
              kept.final = { value: value as Result };
            } else if (frame.event === 'error') {
              kept.error = { value };
            }
          });
          if (kept.error) throw kept.error.value;
          if (!kept.final) throw new StreamTransportError('stream ended before `final`');
          return kept.final.value;
        };

        const fallback = async (): Promise<Result> => {
          const response = await send(calls.fallbackPath, calls.fallbackAccept, readAccessToken());
          if (!response.ok) throw await failureOf(response);
          const envelope = (await response.json()) as DataEnvelope<Result>;
          return envelope.data;
        };

        try {
          let result: Result;
          try {
            result = await stream();
          } catch (failure) {
            if (signal.aborted || !calledForFallback(failure)) throw failure;
            result = await fallback();
            if (!signal.aborted) setPartial(null);
          }
          // A run cancelled while its last answer was on the way never applies it.
          if (signal.aborted) throw signal.reason;
          setData(result);
          return result;
        } catch (failure) {
          if (!signal.aborted) setError(failure);
          throw failure;
        } finally {
          if (controllerRef.current === controller) {
            controllerRef.current = null;
            setIsStreaming(false);
          }
        }
      },
      [baseUrl],
    );

    const reset = useCallback(() => {
      controllerRef.current?.abort();
      controllerRef.current = null;
      setPartial(null);
      setData(null);
      setError(null);
      setIsStreaming(false);
    }, []);

    return { partial, data, isStreaming, error, start, reset };
  };
}

/** The analysis of a word in its passage; callers pass `API_URL`. */
export const useStreamAnalyzeLexicon = createStreamAnalyzeHook<LexiconAnalyzeRequest, LexiconAnalysis>({
  streamPath: '/v1/lexicons/analyze/stream',
  fallbackPath: '/v1/lexicons/analyze',
});

/** The analysis of a phrase; callers pass `API_URL`. */
export const useStreamAnalyzePhrase = createStreamAnalyzeHook<PhraseAnalyzeRequest, PhraseAnalysis>({
  streamPath: '/v1/phrases/analyze/stream',
  fallbackPath: '/v1/phrases/analyze',
  fallbackAccept: 'application/json',
});
