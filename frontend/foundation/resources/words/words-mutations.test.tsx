import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import type { InfiniteData, QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PageEnvelope } from '../../api/envelope';
import { listPendingVocabularies } from '../../queues/pending-vocabularies';
import {
  useBulkDeleteVocabularyMutation,
  useCreateVocabularyMutation,
  useDeleteVocabularyMutation,
} from './words-mutations';
import type { UserVocabulary } from './words-records';
import {
  client,
  createUserVocabulary,
  fakeService,
  newQueryClient,
  pageOf,
  PROFILE_ID,
  signIn,
  wrapperOf,
  type RouteAnswer,
} from './words-test-kit';

const payload = { language: 'de', lemma: 'Hund', sourceText: 'Der Hund schläft.' };
const saved = createUserVocabulary();

function renderMutation<T>(hook: () => T, queryClient = newQueryClient()) {
  return { queryClient, ...renderHook(hook, { wrapper: wrapperOf(queryClient) }) };
}

/** A service answer that waits until the test lets it go. */
function held(answer: RouteAnswer) {
  let release!: () => void;
  const gate = new Promise<void>((resolve) => (release = resolve));
  return { route: () => gate.then(() => answer), release };
}

function cacheSome(queryClient: QueryClient) {
  queryClient.setQueryData(['user-vocabularies', PROFILE_ID, 'today'], []);
  queryClient.setQueryData(['vocabulary-stats', PROFILE_ID], { totalWords: 1 });
  queryClient.setQueryData(['learning-profiles'], []);
}

const invalidated = (queryClient: QueryClient) =>
  queryClient
    .getQueryCache()
    .getAll()
    .filter((query) => query.state.isInvalidated)
    .map((query) => query.queryKey[0])
    .sort();

beforeEach(() => {
  localStorage.clear();
  signIn('learner-1');
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('saving a word', () => {
  it.each([
    {
      case: 'saved: gives the record and refreshes the word caches',
      answer: { status: 201, body: { data: saved } } as RouteAnswer,
      signedIn: 'learner-1',
      result: { status: 'saved', vocabulary: saved },
      queued: [],
      refreshed: ['user-vocabularies', 'vocabulary-stats'],
    },
    {
      case: 'no connection: queued for the learner, nothing refreshed',
      answer: 'offline' as RouteAnswer,
      signedIn: 'learner-1',
      result: { status: 'queued' },
      queued: [{ payload, userId: 'learner-1' }],
      refreshed: [],
    },
    {
      case: 'no connection while signed out: queued for nobody',
      answer: 'offline' as RouteAnswer,
      signedIn: null,
      result: { status: 'queued' },
      queued: [{ payload }],
      refreshed: [],
    },
  ])('$case', async ({ answer, signedIn, result, queued, refreshed }) => {
    signIn(signedIn);
    fakeService({ 'POST /v1/vocabularies': () => answer });
    const { result: hook, queryClient } = renderMutation(() => useCreateVocabularyMutation(client));
    cacheSome(queryClient);
    let outcome: unknown;
    await act(async () => {
      outcome = await hook.current.mutateAsync(payload);
    });
    expect(outcome).toEqual(result);
    const entries = await listPendingVocabularies();
    expect(entries.map(({ payload, userId }) => (userId ? { payload, userId } : { payload }))).toEqual(
      queued,
    );
    expect(invalidated(queryClient)).toEqual(refreshed);
  });

  it.each([
    ['a server error', 500],
    ['a refusal', 422],
  ])('%s is thrown as the body the service sent and nothing is queued', async (_case, status) => {
    const body = { errorCode: 'vocabulary.save_failed', code: status };
    fakeService({ 'POST /v1/vocabularies': () => ({ status, body }) });
    const { result } = renderMutation(() => useCreateVocabularyMutation(client));
    await act(async () => {
      await expect(result.current.mutateAsync(payload)).rejects.toEqual(body);
    });
    expect(await listPendingVocabularies()).toEqual([]);
  });

  it('cancels word-list queries that are still running', async () => {
    const list = held({ status: 200, body: pageOf([]) });
    const service = fakeService({
      'GET /v1/user-vocabularies': list.route,
      'POST /v1/vocabularies': () => ({ status: 201, body: { data: saved } }),
    });
    const { result, queryClient } = renderMutation(() => useCreateVocabularyMutation(client));
    void queryClient.prefetchQuery({
      queryKey: ['user-vocabularies', PROFILE_ID, {}],
      queryFn: ({ signal }) => client.GET('/v1/user-vocabularies', { signal }),
    });
    await waitFor(() => expect(service.linesOf('GET /v1/user-vocabularies')).toHaveLength(1));
    await act(async () => {
      await result.current.mutateAsync(payload);
    });
    expect(service.linesOf('GET /v1/user-vocabularies')[0]!.signal.aborted).toBe(true);
    list.release();
  });
});

describe('deleting words', () => {
  type WordList = InfiniteData<PageEnvelope<UserVocabulary>, number>;
  const [a, b, c, d] = ['a', 'b', 'c', 'd'].map((id) => createUserVocabulary({ id }));
  const listKey = (filters: object) => ['user-vocabularies', PROFILE_ID, filters];
  const allWords: WordList = {
    pages: [pageOf([a!, b!], 1, 4, 2), pageOf([c!, d!], 2, 4, 2)],
    pageParams: [1, 2],
  };
  const onlyA: WordList = { pages: [pageOf([a!], 1, 1)], pageParams: [1] };

  function cacheLists(queryClient: QueryClient) {
    queryClient.setQueryData(listKey({}), allWords);
    queryClient.setQueryData(listKey({ cefrLevels: ['a1'] }), onlyA);
    queryClient.setQueryData(['user-vocabularies', PROFILE_ID, 'a'], a);
    queryClient.setQueryData(['user-vocabularies', PROFILE_ID, 'today'], [a]);
  }

  const shown = (queryClient: QueryClient, filters: object) =>
    queryClient
      .getQueryData<WordList>(listKey(filters))!
      .pages.map((page) => [page.data.map((word) => word.id).join(''), page.pagination.total]);

  it('takes a word off every cached list at once and leaves its detail and today alone', async () => {
    const answer = held({ status: 204 });
    fakeService({ 'DELETE /v1/user-vocabularies/a': answer.route });
    const { result, queryClient } = renderMutation(() => useDeleteVocabularyMutation(client));
    cacheLists(queryClient);
    act(() => result.current.mutate('a'));
    await waitFor(() =>
      expect(shown(queryClient, {})).toEqual([
        ['b', 3],
        ['cd', 4],
      ]),
    );
    expect(shown(queryClient, { cefrLevels: ['a1'] })).toEqual([['', 0]]);
    expect(queryClient.getQueryData(['user-vocabularies', PROFILE_ID, 'a'])).toBe(a);
    expect(queryClient.getQueryData(['user-vocabularies', PROFILE_ID, 'today'])).toEqual([a]);
    expect(invalidated(queryClient)).toEqual([]);

    answer.release();
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(invalidated(queryClient)).toContain('user-vocabularies');
  });

  it('puts the lists back when the service refuses, then refreshes', async () => {
    fakeService({
      'DELETE /v1/user-vocabularies/a': () => ({ status: 500, body: { errorCode: 'x', code: 500 } }),
    });
    const { result, queryClient } = renderMutation(() => useDeleteVocabularyMutation(client));
    cacheLists(queryClient);
    queryClient.setQueryData(['vocabulary-stats', PROFILE_ID], { totalWords: 4 });
    await act(async () => {
      await result.current.mutateAsync('a').catch(() => undefined);
    });
    expect(queryClient.getQueryData(listKey({}))).toEqual(allWords);
    expect(queryClient.getQueryData(listKey({ cefrLevels: ['a1'] }))).toEqual(onlyA);
    expect(invalidated(queryClient)).toEqual(
      expect.arrayContaining(['user-vocabularies', 'vocabulary-stats']),
    );
  });

  it.each([
    ['the count the service gives', { data: { deleted: 3 } }, 3],
    ['0 when the answer has none', { data: {} }, 0],
  ])('bulk delete lowers each page by what it lost and gives %s', async (_case, body, count) => {
    const service = fakeService({ 'POST /v1/user-vocabularies/bulk-delete': () => ({ status: 200, body }) });
    const { result, queryClient } = renderMutation(() => useBulkDeleteVocabularyMutation(client));
    queryClient.setQueryData(listKey({}), { pages: [pageOf([a!, b!], 1, 9)], pageParams: [1] });
    let running!: Promise<number>;
    act(() => {
      running = result.current.mutateAsync(['b', 'x', 'y']);
    });
    await waitFor(() => expect(shown(queryClient, {})).toEqual([['a', 8]]));
    expect(await act(() => running)).toBe(count);
    expect(service.linesOf('POST /v1/user-vocabularies/bulk-delete')[0]!.body).toEqual({
      ids: ['b', 'x', 'y'],
    });
  });
});
