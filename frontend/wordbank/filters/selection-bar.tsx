// The bar of selection mode: DONE, how many are selected, select or deselect all, and the
// EXPORT and DELETE buttons while anything is selected.
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { Button, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { hitArea } from '../../foundation/design-system/hit-area';
import { useVocabularySelectionStore } from '../../foundation/stores/vocabulary-selection-store';
import { Spinner } from '../../foundation/design-system/spinner';

/** All are selected when there is a visible id and every visible id is in the set. */
function allVisibleSelected(allIds: readonly string[], selected: ReadonlySet<string>): boolean {
  return allIds.length > 0 && allIds.every((id) => selected.has(id));
}

export interface SelectionBarProps {
  allIds: readonly string[];
  /** Without it there is no EXPORT button. */
  onExportPress?: () => void;
  onDeletePress: () => void;
  isDeleting?: boolean;
}

export function SelectionBar({
  allIds,
  onExportPress,
  onDeletePress,
  isDeleting = false,
}: SelectionBarProps) {
  const theme = useTheme();
  const { t } = useTranslation('vocabulary');
  const { selected, exitSelectionMode, selectAll, deselectAll } = useVocabularySelectionStore(
    useShallow((state) => ({
      selected: state.selectedCardIds,
      exitSelectionMode: state.exitSelectionMode,
      selectAll: state.selectAll,
      deselectAll: state.deselectAll,
    })),
  );
  const count = selected.size;
  const allSelected = allVisibleSelected(allIds, selected);
  const doneReach = hitArea(8);
  const textButton = {
    background: 'none',
    border: 'none',
    padding: 0,
    cursor: 'pointer',
    fontFamily: theme.fonts.base,
    fontSize: 12,
    fontWeight: 900,
    letterSpacing: 1.4,
  } as const;
  const bigButton = {
    flex: 1,
    height: 40,
    borderRadius: 10,
    border: 'none',
    display: 'inline-flex',
    alignItems: 'center',
    justifyContent: 'center',
    gap: 8,
    cursor: isDeleting ? 'default' : 'pointer',
    fontFamily: theme.fonts.base,
    fontSize: 12,
    fontWeight: 900,
    letterSpacing: 1.4,
  } as const;

  return (
    <div data-testid="selection-bar" role="toolbar" aria-label={t('selection.itemsSelected', { count })}>
      <div
        className="px-4 py-3"
        style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12 }}
      >
        <Button
          onPress={exitSelectionMode}
          className={doneReach.className}
          style={{ ...textButton, ...doneReach.style, color: theme.colors.inkMuted }}
        >
          {t('selection.done')}
        </Button>
        <span
          style={{ fontFamily: theme.fonts.base, fontSize: 13, fontWeight: 700, color: theme.colors.ink }}
        >
          {count === 1 ? t('selection.itemSelected', { count }) : t('selection.itemsSelected', { count })}
        </span>
        <Button
          onPress={() => (allSelected ? deselectAll() : selectAll(allIds))}
          style={{ ...textButton, color: theme.colors.warning }}
        >
          {allSelected ? t('selection.deselectAll') : t('selection.selectAll')}
        </Button>
      </div>
      {count > 0 && (
        <div className="px-4" style={{ display: 'flex', gap: 10, paddingBottom: 12 }}>
          {onExportPress && (
            <Button
              disabled={isDeleting}
              onPress={onExportPress}
              style={{
                ...bigButton,
                backgroundColor: theme.colors.ink,
                color: theme.colors.background,
                opacity: isDeleting ? 0.5 : 1,
              }}
            >
              <Icon name="file-export" size={13} color={theme.colors.background} />
              {t('selection.export')}
            </Button>
          )}
          <Button
            disabled={isDeleting}
            aria-busy={isDeleting}
            onPress={onDeletePress}
            style={{
              ...bigButton,
              backgroundColor: theme.colors.danger,
              color: '#ffffff',
              opacity: isDeleting ? 0.7 : 1,
            }}
          >
            {isDeleting ? (
              <Spinner size={14} color="#ffffff" />
            ) : (
              <>
                <Icon name="trash-can" size={13} color="#ffffff" />
                {t('selection.delete')}
              </>
            )}
          </Button>
        </div>
      )}
    </div>
  );
}
