// Which word cards are selected in the word bank (for bulk delete), within one window.
import { create } from 'zustand';

interface VocabularySelection {
  isSelectionModeActive: boolean;
  selectedCardIds: ReadonlySet<string>;
  /** Turns selection mode on with exactly this card selected. */
  enterSelectionMode(id: string): void;
  exitSelectionMode(): void;
  toggleCardSelection(id: string): void;
  /** The selection becomes exactly these ids; the mode is left as it is. */
  selectAll(ids: readonly string[]): void;
  deselectAll(): void;
}

export const useVocabularySelectionStore = create<VocabularySelection>()((set) => ({
  isSelectionModeActive: false,
  selectedCardIds: new Set(),
  enterSelectionMode: (id) => set({ isSelectionModeActive: true, selectedCardIds: new Set([id]) }),
  exitSelectionMode: () => set({ isSelectionModeActive: false, selectedCardIds: new Set() }),
  toggleCardSelection: (id) =>
    set(({ selectedCardIds }) => {
      // A new set each time, so selectors see the change.
      const next = new Set(selectedCardIds);
      if (!next.delete(id)) next.add(id);
      return { selectedCardIds: next };
    }),
  selectAll: (ids) => set({ selectedCardIds: new Set(ids) }),
  deselectAll: () => set({ selectedCardIds: new Set() }),
}));
