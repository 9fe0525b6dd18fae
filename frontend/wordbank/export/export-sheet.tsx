// The export sheet of the selected words: the four formats, one export at a time; it closes
// when the export is done and stays open with a notice when it failed.
import { memo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notifyAction } from '../../bridge/native-dialogs';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import { AppBottomSheet, Button, typography, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import type { WordBankRow } from '../word-list/word-bank-row';
import { exportAndShare } from './export-and-share';
import { EXPORT_FORMATS, type ExportFormat } from './export-formats';

export interface ExportSheetProps {
  visible: boolean;
  onClose: () => void;
  items: readonly WordBankRow[];
}

const SNAP_POINTS = ['50%', '80%'] as const;

export const ExportSheet = memo(function ExportSheet({ visible, onClose, items }: ExportSheetProps) {
  const theme = useTheme();
  const { t } = useTranslation('vocabulary');
  const { t: errorText } = useTranslation('errors');
  const [busy, setBusy] = useState(false);

  const run = async (format: ExportFormat) => {
    if (busy) return;
    setBusy(true);
    try {
      await exportAndShare(format, items);
      onClose();
    } catch (failure) {
      notifyAction({
        title: t('export.failedAlert.title'),
        message: resolveErrorMessage(toApiError(failure), errorText),
      });
    } finally {
      setBusy(false);
    }
  };

  const title =
    items.length === 1 ? t('export.titleOne', { count: 1 }) : t('export.titleOther', { count: items.length });
  return (
    <AppBottomSheet visible={visible} onClose={onClose} snapPoints={SNAP_POINTS} label={title}>
      <div
        data-testid="export-sheet"
        className="px-6 pb-10 pt-6"
        style={{ fontFamily: theme.fonts.base, color: theme.colors.ink }}
      >
        <h2
          style={{
            margin: '0 0 16px',
            fontSize: typography.size.body,
            fontWeight: typography.weight.black,
            letterSpacing: typography.tracking.wide,
          }}
        >
          {title}
        </h2>
        {EXPORT_FORMATS.map(({ format, icon }) => (
          <Button
            variant="row"
            key={format}
            disabled={busy}
            onPress={() => void run(format)}
            style={{
              gap: 14,
              padding: '14px 0',
              borderBottom: `0.2px solid ${theme.colors.borderFaint}`,
              cursor: busy ? 'default' : 'pointer',
              opacity: busy ? 0.5 : 1,
            }}
          >
            <Icon name={icon} size={18} color={theme.colors.ink} style={{ width: 22, textAlign: 'center' }} />
            <span style={{ display: 'flex', flexDirection: 'column' }}>
              <span style={{ fontSize: typography.size.label, fontWeight: typography.weight.bold }}>
                {t(`export.option.${format}.label`)}
              </span>
              <span style={{ marginTop: 2, fontSize: typography.size.caption, color: theme.colors.inkFaint }}>
                {t(`export.option.${format}.description`)}
              </span>
            </span>
          </Button>
        ))}
      </div>
    </AppBottomSheet>
  );
});
