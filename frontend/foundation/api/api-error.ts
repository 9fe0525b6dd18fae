// The normalised service failure that screens show, and the text they show for it.
import type { TFunction } from 'i18next';

/** A service failure as screens see it. */
export interface ApiError {
  errorCode?: string;
  params?: Record<string, unknown>;
  message?: string;
  /** The HTTP status, taken from the error body's `code`. */
  httpStatus?: number;
  isNetworkError: boolean;
}

/** Looks a key up in the `errors` text namespace. */
export type ErrorTextLookup = (key: string, options?: Record<string, unknown>) => string;

// The words web engines use for a request that never got an answer.
const NETWORK_FAILURE_WORDS = ['network', 'fetch failed', 'failed to fetch', 'load failed'];

// Given as the default value, so that a code without a text is told apart from one with a text.
const MISSING_TEXT = '__korvel_error_code_missing__';

function isErrorObject(value: unknown): value is Error {
  // Errors made by another realm (a test page, a frame) fail instanceof but keep their tag.
  return value instanceof Error || Object.prototype.toString.call(value) === '[object Error]';
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

/** Whether a failure is a request that never got an answer. An HTTP error answer never is. */
export function isNetworkError(failure: unknown): boolean {
  if (!isErrorObject(failure) || typeof failure.message !== 'string') return false;
  const message = failure.message.toLowerCase();
  return NETWORK_FAILURE_WORDS.some((words) => message.includes(words));
}

/** Normalises whatever a request or hook failed with: an error body, raw text or an exception. */
export function toApiError(failure: unknown): ApiError {
  if (isNetworkError(failure)) return { isNetworkError: true };
  if (!isRecord(failure)) return { isNetworkError: false };

  const body = isRecord(failure.error) ? failure.error : failure;
  const apiError: ApiError = { isNetworkError: false };
  if (typeof body.errorCode === 'string') apiError.errorCode = body.errorCode;
  if (isRecord(body.params)) apiError.params = body.params;
  if (typeof body.message === 'string') apiError.message = body.message;
  if (typeof body.code === 'number') apiError.httpStatus = body.code;
  return apiError;
}

/**
 * The text to show for a failure: the `errors` text of its code, else the service's own
 * message, else the generic "unexpected" text; a network failure always shows "network".
 * A message that comes without a code is never shown.
 */
export function resolveErrorMessage(
  apiError: ApiError,
  translate: ErrorTextLookup | TFunction<'errors'>,
): string {
  const lookup = translate as ErrorTextLookup;
  if (apiError.isNetworkError) return lookup('network');
  if (apiError.errorCode) {
    const text = lookup(apiError.errorCode, { ...apiError.params, defaultValue: MISSING_TEXT });
    if (text !== MISSING_TEXT) return text;
    if (apiError.message) return apiError.message;
  }
  return lookup('unexpected');
}
