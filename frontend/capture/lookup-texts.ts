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

/**
 * The label of the save button for a save status and destination. The label is written in
 * capitals, the destination's language name with it, by the rules of the interface language.
 */
export function saveLabel(
  t: TFunction<'share'>,
  status: SaveStatus,
  canChange: boolean,
  targetLanguage: string | null,
  locale: string,
): string {
  if (status === 'saved') return t('analyzer.saved');
  if (status === 'queued') return t('analyzer.pendingSync');
  if (canChange && targetLanguage) {
    const name = t(`destination.language.${targetLanguage as CaptureLanguage}`);
    return t('analyzer.saveTo', { language: name.toLocaleUpperCase(locale) });
  }
  return t('analyzer.save');
}
