import { cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useVocabularyFilterStore } from '../../stores/vocabulary-filter-store';
import { accountKeys } from '../account/account-keys';
import {
  prefetchUserVocabularyList,
  useTodayVocabulary,
  useUserVocabulary,
  useUserVocabularyByVocabularyId,
  useUserVocabularyList,
  useVocabularyContextLabel,
  useVocabularyContexts,
  useVocabularyStats,
} from './words-queries';
import { resolveVocabularyContextLabel, type VocabularyContext } from './words-records';
import {
  client,
  createUserVocabulary,
  fakeService,
  newQueryClient,
  pageOf,
  PROFILE_ID,
  wrapperOf,
} from './words-test-kit';

const filters = useVocabularyFilterStore;

function renderWith<T>(hook: () => T) {
  const queryClient = newQueryClient();
  return { queryClient, ...renderHook(hook, { wrapper: wrapperOf(queryClient) }) };
}

beforeEach(() => filters.setState(filters.getInitialState(), true));
afterEach(() => {
  // Hooks left mounted would refetch when the next test resets the filters.
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('the word list', () => {
  it('sends every filter in order, keys the cache by profile and filters, and pages on', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 5, 15, 10, 0) });
    const since = new Date(2026, 5, 9).toISOString();
    filters.getState().toggleCefrLevel('b1');
    filters.getState().toggleCefrLevel('a2');
    filters.getState().addContextTag('Work');
    filters.getState().setDateRange('week');
    filters.getState().setSource({ platform: 'youtube', title: 'Die Sendung' });
    filters.getState().setMemory({ label: 'Box 2', vocabularyIds: ['v1', 'v2'] });
    const service = fakeService({
      'GET /v1/user-vocabularies': (request) => {
        const page = Number(new URL(request.url).searchParams.get('page'));
        return { status: 200, body: pageOf([createUserVocabulary()], page, 41) };
      },
    });

    const { result, queryClient } = renderWith(() => useUserVocabularyList(client));
    await waitFor(() => expect(result.current.data?.pages).toHaveLength(1));
    // The profiles arrive first; the list is then cached under the profile's id.
    const listOfProfile = () =>
      queryClient.getQueryCache().find({ queryKey: ['user-vocabularies', PROFILE_ID], exact: false });
    await waitFor(() => expect(listOfProfile()?.state.status).toBe('success'));
    const firstList = service.linesOf('GET /v1/user-vocabularies').at(-1)!;
    expect(firstList.url.search).toBe(
      `?page=1&limit=20&cefrLevel=b1&cefrLevel=a2&context=work&createdAt[gte]=${encodeURIComponent(since)}` +
        '&sourcePlatform=youtube&sourceTitle=Die%20Sendung&vocabularyId=v1&vocabularyId=v2',
    );
    expect(listOfProfile()?.queryKey[2]).toEqual({
      cefrLevels: ['b1', 'a2'],
      contextTags: ['work'],
      dateRange: 'week',
      source: { platform: 'youtube', title: 'Die Sendung' },
      memory: { label: 'Box 2', vocabularyIds: ['v1', 'v2'] },
    });

    expect(result.current.hasNextPage).toBe(true);
    await result.current.fetchNextPage();
    await waitFor(() => expect(result.current.data?.pages).toHaveLength(2));
    expect(service.linesOf('GET /v1/user-vocabularies').at(-1)!.url.searchParams.get('page')).toBe('2');
  });

  it('without filters sends only the page and its size', async () => {
    const service = fakeService({
      'GET /v1/user-vocabularies': () => ({ status: 200, body: pageOf([], 1, 0) }),
    });
    const { result } = renderWith(() => useUserVocabularyList(client));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(service.linesOf('GET /v1/user-vocabularies').map((r) => r.url.search)).toContain(
      '?page=1&limit=20',
    );
    expect(result.current.hasNextPage).toBe(false);
  });

  it('asks for the first page ahead into the key the list reads, once, and only with the profiles read', async () => {
    filters.getState().toggleCefrLevel('b1');
    const service = fakeService({
      'GET /v1/user-vocabularies': () => ({ status: 200, body: pageOf([createUserVocabulary()], 1, 41) }),
    });
    const lists = () => service.linesOf('GET /v1/user-vocabularies');
    const queryClient = newQueryClient();
    // Without the profiles, the list would be keyed under no profile: nothing is asked.
    prefetchUserVocabularyList(queryClient, client);
    expect(queryClient.getQueryCache().findAll({ queryKey: ['user-vocabularies'] })).toHaveLength(0);

    await queryClient.fetchQuery({
      queryKey: accountKeys.learningProfiles,
      queryFn: () => [{ id: PROFILE_ID, isDefault: true }],
    });
    prefetchUserVocabularyList(queryClient, client);
    // A second press while the page is on its way asks nothing more.
    prefetchUserVocabularyList(queryClient, client);
    const { result } = renderHook(() => useUserVocabularyList(client), { wrapper: wrapperOf(queryClient) });
    await waitFor(() => expect(result.current.data?.pages).toHaveLength(1));
    expect(lists().map((line) => line.url.search)).toEqual(['?page=1&limit=20&cefrLevel=b1']);

    // Once cached, the press asks nothing either: the list refreshes itself when stale.
    prefetchUserVocabularyList(queryClient, client);
    expect(lists()).toHaveLength(1);
  });
});

describe('single words', () => {
  it.each([
    ['an id with no saved word gives null', [], null],
    ['the first match is given', ['uv-a', 'uv-b'], 'uv-a'],
  ])('by shared entry: %s', async (_case, ids, expected) => {
    const service = fakeService({
      'GET /v1/user-vocabularies': () => ({
        status: 200,
        body: pageOf(ids.map((id) => createUserVocabulary({ id }))),
      }),
    });
    const { result } = renderWith(() => useUserVocabularyByVocabularyId('v9', client));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(result.current.data?.id ?? null).toBe(expected);
    expect(service.linesOf('GET /v1/user-vocabularies').at(-1)!.url.search).toBe('?vocabularyId=v9&limit=1');
  });

  it('asks nothing without an id', async () => {
    const service = fakeService({});
    const { result } = renderWith(() => [
      useUserVocabulary(undefined, client),
      useUserVocabularyByVocabularyId('', client),
    ]);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(result.current.every((query) => query.fetchStatus === 'idle')).toBe(true);
    expect(service.linesOf('GET /v1/user-vocabularies')).toEqual([]);
  });

  it('throws the failure body as the service sent it', async () => {
    const body = { error: { errorCode: 'vocabulary.vocabulary.not_found', code: 404 } };
    fakeService({ 'GET /v1/user-vocabularies/uv-1': () => ({ status: 404, body }) });
    const { result } = renderWith(() => useUserVocabulary('uv-1', client));
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error).toEqual(body);
  });
});

describe("today's words", () => {
  it('keeps the words saved on the local date and drops those without a lemma', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 5, 15, 12, 0) });
    const at = (hour: number, minute: number, dayOffset = 0) =>
      new Date(2026, 5, 15 + dayOffset, hour, minute).toISOString();
    const service = fakeService({
      'GET /v1/user-vocabularies': () => ({
        status: 200,
        body: pageOf([
          createUserVocabulary({ id: 'late-yesterday', createdAt: at(23, 59, -1) }),
          createUserVocabulary({ id: 'midnight', createdAt: at(0, 0) }, 'Katze'),
          createUserVocabulary({ id: 'no-lemma', createdAt: at(9, 0) }, ''),
          createUserVocabulary({ id: 'noon', createdAt: at(12, 0) }, 'Maus'),
        ]),
      }),
    });
    const { result } = renderWith(() => useTodayVocabulary(client));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(result.current.data?.map((item) => [item.id, item.lemma])).toEqual([
      ['midnight', 'Katze'],
      ['noon', 'Maus'],
    ]);
    expect(service.linesOf('GET /v1/user-vocabularies').at(-1)!.url.search).toBe(
      '?page=1&limit=100&orderBy=createdAt&direction=desc',
    );
  });
});

describe('statistics and context tags', () => {
  it('reads missing numbers as 0 and missing lists as empty', async () => {
    fakeService({
      'GET /v1/user-vocabularies/stats': () => ({
        status: 200,
        body: { data: { totalWords: 12, avgPerDay: 1.5 } },
      }),
    });
    const { result } = renderWith(() => useVocabularyStats(client));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(result.current.data).toEqual({
      totalWords: 12,
      addedThisWeek: 0,
      addedThisMonth: 0,
      avgPerDay: 1.5,
      vocabularyLevel: undefined,
      cefrDistribution: [],
      contextDistribution: [],
      sourceDistribution: [],
      learnerTitle: null,
    });
  });

  it('gives an empty list of contexts when the answer has no data', async () => {
    fakeService({ 'GET /v1/vocabulary-contexts': () => ({ status: 200, body: {} }) });
    const { result } = renderWith(() => useVocabularyContexts(client));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(result.current.data).toEqual([]);
  });

  const contexts = new Map<string, VocabularyContext>([
    ['work', { code: 'work', labels: { en: 'Work', de: 'Arbeit' } }],
    ['travel', { code: 'travel', labels: { de: 'Reisen' } }],
  ]);
  it.each([
    ['a label in the language', 'work', 'de', 'Arbeit'],
    ['the code is trimmed and lower-cased', ' Work ', 'de', 'Arbeit'],
    ['English when the language has none', 'work', 'fr', 'Work'],
    ['the code as given without either', ' Travel ', 'fr', ' Travel '],
    ['an unknown code is shown as it is', 'sports', 'de', 'sports'],
    ['an empty code gives the empty text', '', 'de', ''],
  ])('context label: %s', (_case, code, language, expected) => {
    expect(resolveVocabularyContextLabel(contexts, code, language)).toBe(expected);
  });

  it("labels a tag in the preferences' target language unless another language is asked for", async () => {
    fakeService({
      'GET /v1/vocabulary-contexts': () => ({ status: 200, body: { data: [...contexts.values()] } }),
      'GET /v1/preferences': () => ({ status: 200, body: { data: { targetLanguage: 'de' } } }),
    });
    const { result } = renderWith(() => useVocabularyContextLabel(client));
    await waitFor(() => expect(result.current('work')).toBe('Arbeit'));
    expect(result.current(' WORK ', 'fr')).toBe('Work');
  });
});
