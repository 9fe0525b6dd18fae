// Texts and choices the panel and the analyzer page share.
import type { TFunction } from 'i18next';
import type { CaptureLanguage } from './language-detection';
import { resolveErrorMessage, toApiError } from '../foundation/api/api-error';

/**
 * The text for a failed analysis or save: the service's message when the failure is a
 * network failure or carries a code or message, else the fallback.
 */
export function failureText(failure: unknown, translateError: TFunction<'errors'>, fallback: string): string {
  const apiError = toApiError(failure);
  if (apiError.isNetworkError || apiError.errorCode || apiError.message) {
    return resolveErrorMessage(apiError, translateError);
  }
  return fallback;
}

export type SaveStatus = 'idle' | 'saved' | 'queued';

/** The label of the save button for a save status and destination. */
export function saveLabel(
  t: TFunction<'share'>,
  status: SaveStatus,
  canChange: boolean,
  targetLanguage: string | null,
): string {
  if (status === 'saved') return t('analyzer.saved');
  if (status === 'queued') return t('analyzer.pendingSync');
  if (canChange && targetLanguage) {
    return t('analyzer.saveTo', {
      language: t(`destination.language.${targetLanguage as CaptureLanguage}`),
    });
  }
  return t('analyzer.save');
}
