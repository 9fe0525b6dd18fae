import { act, renderHook } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { createApiClient } from '../api/api-client';
import { ApiQueryProvider } from '../api/api-query-provider';
import { useAnalyzeLexiconMutation } from './use-analyze-lexicon-mutation';

afterEach(() => vi.unstubAllGlobals());

const WORD = { word: 'house', selectedText: 'An old house.' };

function answerWith(status: number, body: unknown) {
  const fetch = vi.fn(
    async (_request: Request) =>
      new Response(JSON.stringify(body), {
        status,
        headers: { 'Content-Type': 'application/json' },
      }),
  );
  vi.stubGlobal('fetch', fetch);
  return fetch;
}

function mountMutation() {
  const client = createApiClient('https://service.test');
  return renderHook(() => useAnalyzeLexiconMutation(client), {
    wrapper: ApiQueryProvider,
  });
}

it('posts the word and gives the envelope data', async () => {
  const fetch = answerWith(200, {
    data: { lemma: 'house', partOfSpeech: 'noun' },
  });
  const hook = mountMutation();
  const result = await act(() => hook.result.current.mutateAsync(WORD));
  expect(result).toEqual({ lemma: 'house', partOfSpeech: 'noun' });
  const request = fetch.mock.calls[0]![0];
  expect(request.method).toBe('POST');
  expect(request.url).toBe('https://service.test/v1/lexicons/analyze');
  expect(await request.json()).toEqual(WORD);
});

it('throws the failure body as it stands, without a retry', async () => {
  const body = {
    errorCode: 'analysis.word.unknown',
    message: 'unknown',
    code: 422,
  };
  const fetch = answerWith(422, body);
  const hook = mountMutation();
  await act(() => expect(hook.result.current.mutateAsync(WORD)).rejects.toEqual(body));
  expect(fetch).toHaveBeenCalledTimes(1);
});
