// The shapes of the service's successful answers, and how paged lists are walked.
import type { components } from './schema';

export type Pagination = components['schemas']['Pagination'];

/** Every successful JSON answer holds its result in `data`. */
export interface DataEnvelope<T> {
  data: T;
}

/** A paged list answer adds `pagination`. */
export interface PageEnvelope<T> {
  data: T[];
  pagination: Pagination;
}

/** Paged lists are fetched from page 1. */
export const FIRST_PAGE = 1;

/**
 * The page after `lastPage`, or undefined when it was the last one: there is a next page
 * while `page` x `limit` is less than `total`.
 */
export function nextPageParam(lastPage: { pagination: Pagination }): number | undefined {
  const { page, limit, total } = lastPage.pagination;
  return page * limit < total ? page + 1 : undefined;
}
