// Removing words from the word bank, one at a time or the whole selection, each after the
// learner confirms; the cached lists drop the words at once and get them back on a failure.
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmAction, notifyAction } from '../../bridge/native-dialogs';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import {
  useBulkDeleteVocabularyMutation,
  useDeleteVocabularyMutation,
} from '../../foundation/resources/words/words-mutations';
import { useVocabularySelectionStore } from '../../foundation/stores/vocabulary-selection-store';

function useErrorText() {
  const { t } = useTranslation('errors');
  return useCallback((failure: unknown) => resolveErrorMessage(toApiError(failure), t), [t]);
}

/** Asks, then removes one word; a failure is reported and the word comes back. */
export function useRemoveWord() {
  const { t } = useTranslation('vocabulary');
  const errorText = useErrorText();
  const { mutate } = useDeleteVocabularyMutation();
  return useCallback(
    (row: { id: string; word: string }) =>
      confirmAction({
        title: t('card.removeAlert.title'),
        message: t('card.removeAlert.message', { word: row.word }),
        confirmLabel: t('card.removeAlert.confirm'),
        cancelLabel: t('card.removeAlert.cancel'),
        onConfirm: () =>
          mutate(row.id, {
            onError: (failure) =>
              notifyAction({ title: t('card.removeAlert.failedTitle'), message: errorText(failure) }),
          }),
      }),
    [t, mutate, errorText],
  );
}

/**
 * Asks, then deletes every selected word in one request, hidden ones included; success ends
 * selection mode, a failure keeps the selection and is reported.
 */
export function useBulkDelete() {
  const { t } = useTranslation('vocabulary');
  const errorText = useErrorText();
  const { mutate, isPending } = useBulkDeleteVocabularyMutation();
  const remove = useCallback(() => {
    const ids = [...useVocabularySelectionStore.getState().selectedCardIds];
    if (ids.length === 0) return;
    confirmAction({
      title: t('selection.removeAlert.title'),
      message: t('selection.removeAlert.message', { count: ids.length }),
      confirmLabel: t('selection.removeAlert.confirm'),
      cancelLabel: t('selection.removeAlert.cancel'),
      onConfirm: () =>
        mutate(ids, {
          onSuccess: () => useVocabularySelectionStore.getState().exitSelectionMode(),
          onError: (failure) =>
            notifyAction({ title: t('selection.removeAlert.failedTitle'), message: errorText(failure) }),
        }),
    });
  }, [t, mutate, errorText]);
  return { remove, isDeleting: isPending };
}
