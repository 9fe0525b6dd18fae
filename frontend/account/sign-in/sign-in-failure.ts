import type { TFunction } from 'i18next';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';

/**
 * The text for a failed sign-in: the service's own text for a network failure or a coded
 * error, else the screen's fallback text.
 */
export function signInFailureMessage(
  failure: unknown,
  fallback: string,
  errorTexts: TFunction<'errors'>,
): string {
  const apiError = toApiError(failure);
  if (apiError.isNetworkError || apiError.errorCode) return resolveErrorMessage(apiError, errorTexts);
  return fallback;
}
