// The result screen's worksheet action: asks whether to include the answer key, then prints or
// saves the worksheet; a failure is told in a notice.
import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmAction, notifyAction } from '../../bridge/native-dialogs';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import { exportPracticeWorksheetAsPdf, fetchPracticeWorksheetData } from './practice-worksheet';

export function useWorksheetExport(sessionId: string) {
  const { t } = useTranslation('practices');
  const { t: errorText } = useTranslation('errors');
  const [busy, setBusy] = useState(false);
  const running = useRef(false);

  const exportWith = useCallback(
    async (withAnswers: boolean) => {
      if (running.current) return;
      running.current = true;
      setBusy(true);
      try {
        const data = await fetchPracticeWorksheetData(sessionId, withAnswers);
        await exportPracticeWorksheetAsPdf(data, withAnswers);
      } catch (failure) {
        notifyAction({
          title: t('alerts.exportFailed.title'),
          message: resolveErrorMessage(toApiError(failure), errorText),
        });
      } finally {
        running.current = false;
        setBusy(false);
      }
    },
    [errorText, sessionId, t],
  );

  const start = useCallback(() => {
    if (running.current) return;
    confirmAction({
      title: t('alerts.exportAsPdf.title'),
      message: t('alerts.exportAsPdf.message'),
      confirmLabel: t('alerts.exportAsPdf.withAnswerKey'),
      cancelLabel: t('alerts.exportAsPdf.questionsOnly'),
      onConfirm: () => void exportWith(true),
      onCancel: () => void exportWith(false),
    });
  }, [exportWith, t]);

  return { busy, start };
}
