import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { client, fakeService, newQueryClient, PROFILE_ID, signIn, wrapperOf } from '../words/words-test-kit';
import {
  useDeletePhraseMutation,
  useUpdatePhraseSelectionMutation,
  useUserPhrase,
  useUserPhraseList,
} from './phrases';
import type { UserPhrase } from './phrases-records';

const phrase: UserPhrase = {
  id: 'p-1',
  sourceText: 'Guten Morgen!',
  sourceLanguage: 'de',
  targetLanguage: 'en',
  function: '',
  renderings: [
    { text: 'Good morning!', kind: 'fixed', register: 'neutral', literalness: 'natural_paraphrase' },
    { text: 'Morning!', kind: 'fixed', register: 'informal', literalness: 'natural_paraphrase' },
  ],
  selectedIndex: 0,
  createdAt: '2026-06-15T08:00:00.000Z',
};

const page = (data: UserPhrase[]) => ({ data, pagination: { page: 1, limit: 20, total: data.length } });

beforeEach(() => signIn('learner-1'));
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('the phrasebook hooks', () => {
  it('asks for a page with only the filters that are set, keyed by the profile', async () => {
    const service = fakeService({ 'GET /v1/user-phrases': () => ({ status: 200, body: page([phrase]) }) });
    const queryClient = newQueryClient();
    const { result } = renderHook(
      () => useUserPhraseList({ function: 'greeting', kind: 'frame', search: '' }, client),
      { wrapper: wrapperOf(queryClient) },
    );
    await waitFor(() => expect(result.current.data?.pages[0]?.data).toEqual([phrase]));
    const [request] = service.linesOf('GET /v1/user-phrases');
    expect([...request!.url.searchParams]).toEqual([
      ['page', '1'],
      ['limit', '20'],
      ['function', 'greeting'],
      ['kind', 'frame'],
    ]);
    const keys = queryClient
      .getQueryCache()
      .findAll({ queryKey: ['user-phrases', PROFILE_ID] })
      .map((query) => query.queryKey);
    expect(keys).toEqual([
      ['user-phrases', PROFILE_ID, { fn: 'greeting', register: undefined, kind: 'frame', search: '' }],
    ]);
  });

  it('shows a new choice of rendering at once, before the list has been read again', async () => {
    let releaseList!: () => void;
    const listHeld = new Promise<void>((resolve) => (releaseList = resolve));
    let listReads = 0;
    let stored = phrase;
    fakeService({
      'GET /v1/user-phrases/p-1': () => ({ status: 200, body: { data: stored } }),
      'GET /v1/user-phrases': async () => {
        if (++listReads > 1) await listHeld;
        return { status: 200, body: page([phrase]) };
      },
      'PATCH /v1/user-phrases/p-1/selection': async (request) => {
        const { selectedIndex } = (await request.json()) as { selectedIndex: number };
        stored = { ...phrase, selectedIndex };
        return { status: 200, body: { data: stored } };
      },
    });
    const queryClient = newQueryClient();
    const { result } = renderHook(
      () => ({
        list: useUserPhraseList({}, client),
        detail: useUserPhrase('p-1', client),
        select: useUpdatePhraseSelectionMutation(client),
      }),
      { wrapper: wrapperOf(queryClient) },
    );
    await waitFor(() => expect(result.current.detail.data?.selectedIndex).toBe(0));
    await waitFor(() => expect(result.current.list.data).toBeDefined());

    try {
      act(() => result.current.select.mutate({ id: 'p-1', selectedIndex: 1 }));
      await waitFor(() => expect(result.current.detail.data?.selectedIndex).toBe(1));
      expect(result.current.list.isFetching).toBe(true);
    } finally {
      releaseList();
    }
  });

  it('refreshes the phrasebook and the practice queue after a delete, and throws a refusal as sent', async () => {
    let status = 404;
    fakeService({
      'DELETE /v1/user-phrases/p-1': () =>
        status === 204
          ? { status: 204 }
          : { status, body: { errorCode: 'phrasebook.phrase.not_found', message: 'gone', code: status } },
    });
    const queryClient = newQueryClient();
    queryClient.setQueryData(['user-phrases', 'detail', 'p-1'], phrase);
    queryClient.setQueryData(['practice-queue', PROFILE_ID], { dueWordCount: 0, items: [] });
    queryClient.setQueryData(['vocabulary-stats', PROFILE_ID], { totalWords: 1 });
    const { result } = renderHook(() => useDeletePhraseMutation(client), { wrapper: wrapperOf(queryClient) });

    await expect(result.current.mutateAsync('p-1')).rejects.toMatchObject({
      errorCode: 'phrasebook.phrase.not_found',
    });
    status = 204;
    await expect(result.current.mutateAsync('p-1')).resolves.toBe('p-1');
    const invalidated = queryClient
      .getQueryCache()
      .getAll()
      .filter((query) => query.state.isInvalidated)
      .map((query) => query.queryKey[0])
      .sort();
    expect(invalidated).toEqual(['practice-queue', 'user-phrases']);
  });
});
