// One saved word of the list as the screen places it: its entrance piece around a row (wide
// layout) or a card (narrow). Built again only when what it shows changes, so a keystroke in
// the search, a new page or a scroll of the list leaves the words already shown alone.
import { memo, useCallback } from 'react';
import { PuzzlePiece } from '../../foundation/design-system/puzzle-stage';
import { metaLine, type RowTexts, type WordBankRow } from './word-bank-row';
import { WordCard } from './word-card';
import { WordListRow } from './word-list-row';

export interface WordBankItemProps {
  row: WordBankRow;
  index: number;
  isWide: boolean;
  /** The word whose detail shows beside the list (wide layout). */
  isShown: boolean;
  isSelectionModeActive: boolean;
  isChecked: boolean;
  longPressSelects: boolean;
  /** Receives the element of the first word (the help guide points at it). */
  register?: (element: Element | null) => void;
  onPress: (id: string) => void;
  onOpen: (id: string) => void;
  onSelect: (id: string) => void;
  onRemove: (row: WordBankRow) => void;
  onShare: (row: WordBankRow) => void;
  texts: RowTexts;
  interfaceLanguage: string;
}

export const WordBankItem = memo(function WordBankItem({
  row,
  index,
  isWide,
  isShown,
  isSelectionModeActive,
  isChecked,
  longPressSelects,
  register,
  onPress,
  onOpen,
  onSelect,
  onRemove,
  onShare,
  texts,
  interfaceLanguage,
}: WordBankItemProps) {
  const removeRow = useCallback(() => onRemove(row), [onRemove, row]);
  return (
    <PuzzlePiece index={index}>
      <div ref={register}>
        {isWide ? (
          <WordListRow
            id={row.id}
            lemma={row.word}
            meta={metaLine(row, texts.posFallback)}
            index={index}
            emphasis={row.emphasisSyllable}
            isSelected={isShown}
            onPress={onPress}
            isSelectionModeActive={isSelectionModeActive}
            isChecked={isChecked}
            onToggleSelect={onSelect}
            onRemove={removeRow}
            texts={texts}
          />
        ) : (
          <WordCard
            row={row}
            index={index}
            isSelectionModeActive={isSelectionModeActive}
            isChecked={isChecked}
            longPressSelects={longPressSelects}
            onOpen={onOpen}
            onSelect={onSelect}
            onRemove={onRemove}
            onShare={onShare}
            texts={texts}
            interfaceLanguage={interfaceLanguage}
          />
        )}
      </div>
    </PuzzlePiece>
  );
});
