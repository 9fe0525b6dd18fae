// The word bank's filters. They live as long as the window's page, so they stay set when the
// learner leaves the word bank and comes back.
import { create } from 'zustand';
import type { DateRangeKey } from './date-range';

export const CEFR_LEVELS = ['a1', 'a2', 'b1', 'b2', 'c1', 'c2'] as const;
export type CefrLevel = (typeof CEFR_LEVELS)[number];

/** Where words were captured; either part may be empty, but not both. */
interface VocabularySourceFilter {
  platform: string;
  title: string;
}

/** A fixed set of shared-entry ids (a practice band or statistics entry opened in the word bank). */
interface VocabularyMemoryFilter {
  /** The band's name as the learner sees it. */
  label: string;
  vocabularyIds: string[];
}

export interface VocabularyFilters {
  /** In the order the learner chose them. */
  cefrLevels: CefrLevel[];
  /** Trimmed, lower-case, no duplicates. */
  contextTags: string[];
  dateRange: DateRangeKey | null;
  source: VocabularySourceFilter | null;
  memory: VocabularyMemoryFilter | null;
}

interface VocabularyFilterActions {
  toggleCefrLevel(level: CefrLevel): void;
  addContextTag(tag: string): void;
  removeContextTag(tag: string): void;
  /** Choosing the current range again clears it. */
  setDateRange(key: DateRangeKey): void;
  setSource(source: VocabularySourceFilter | null): void;
  setMemory(memory: VocabularyMemoryFilter | null): void;
  reset(): void;
}

const noFilters: VocabularyFilters = {
  cefrLevels: [],
  contextTags: [],
  dateRange: null,
  source: null,
  memory: null,
};

/** The filter values of the store's state, without its actions (select with useShallow). */
export const pickVocabularyFilters = ({
  cefrLevels,
  contextTags,
  dateRange,
  source,
  memory,
}: VocabularyFilters): VocabularyFilters => ({ cefrLevels, contextTags, dateRange, source, memory });

export const useVocabularyFilterStore = create<VocabularyFilters & VocabularyFilterActions>()((set) => ({
  ...noFilters,
  toggleCefrLevel: (level) =>
    set(({ cefrLevels }) => ({
      cefrLevels: cefrLevels.includes(level)
        ? cefrLevels.filter((chosen) => chosen !== level)
        : [...cefrLevels, level],
    })),
  addContextTag: (tag) =>
    set(({ contextTags }) => {
      const normalised = tag.trim().toLowerCase();
      if (!normalised || contextTags.includes(normalised)) return {};
      return { contextTags: [...contextTags, normalised] };
    }),
  removeContextTag: (tag) =>
    set(({ contextTags }) => ({
      contextTags: contextTags.filter((chosen) => chosen !== tag),
    })),
  setDateRange: (key) => set(({ dateRange }) => ({ dateRange: dateRange === key ? null : key })),
  setSource: (source) =>
    set({
      source: source && (source.platform || source.title) ? source : null,
    }),
  setMemory: (memory) => set({ memory: memory && memory.vocabularyIds.length > 0 ? memory : null }),
  reset: () => set(noFilters),
}));
