import { describe, expect, it } from 'vitest';
import { nextPageParam } from './envelope';
import { createQueryClient } from './query-client';

describe('nextPageParam', () => {
  it.each([
    { page: 2, limit: 20, total: 40, next: undefined },
    { page: 2, limit: 20, total: 41, next: 3 },
    { page: 1, limit: 20, total: 0, next: undefined },
  ])('page $page x $limit of $total gives $next', ({ page, limit, total, next }) => {
    expect(nextPageParam({ pagination: { page, limit, total } })).toBe(next);
  });
});

describe('createQueryClient', () => {
  it('starts every query and mutation from the shared defaults', () => {
    const { queries, mutations } = createQueryClient().getDefaultOptions();
    expect(queries).toMatchObject({
      retry: 1,
      retryDelay: 1000,
      staleTime: 30_000,
      gcTime: 300_000,
      refetchOnWindowFocus: true,
      refetchOnReconnect: true,
      refetchOnMount: true,
    });
    expect(mutations?.retry).toBe(false);
  });

  it('gives each cache its own entries', () => {
    const first = createQueryClient();
    first.setQueryData(['preferences'], { theme: 'dark' });
    expect(createQueryClient().getQueryData(['preferences'])).toBeUndefined();
  });
});
