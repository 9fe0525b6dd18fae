// The filter groups of the words deck, from the filter store, the statistics and the context
// labels: memory band and source while applied, then level, context and capture date.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { describeCaptureSource } from '../../foundation/capture-sources';
import type { FilterGroup, FilterToken } from '../../foundation/design-system/filter-chips';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import {
  useVocabularyContextLabel,
  useVocabularyStats,
} from '../../foundation/resources/words/words-queries';
import type { VocabularyStats } from '../../foundation/resources/words/words-records';
import { DATE_RANGE_KEYS, type DateRangeKey } from '../../foundation/stores/date-range';
import {
  CEFR_LEVELS,
  pickVocabularyFilters,
  useVocabularyFilterStore,
  type VocabularyFilters,
} from '../../foundation/stores/vocabulary-filter-store';
import { upperCaseFor } from '../word-list/word-bank-row';

/** Contexts shown before the group is expanded (active ones beyond are shown too). */
const CONTEXT_PREVIEW_COUNT = 12;

type FilterActions = Pick<
  ReturnType<typeof useVocabularyFilterStore.getState>,
  'toggleCefrLevel' | 'addContextTag' | 'removeContextTag' | 'setDateRange' | 'setSource' | 'setMemory'
>;

export interface FilterGroupInput {
  filters: VocabularyFilters;
  actions: FilterActions;
  /** Undefined while the statistics load or after they failed. */
  stats: Pick<VocabularyStats, 'cefrDistribution' | 'contextDistribution'> | undefined;
  contextLabel: (code: string) => string;
  text: (key: string) => string;
  upper: (text: string) => string;
  contextExpanded: boolean;
  expandContext: () => void;
  onPressIn?: () => void;
}

const DATE_TEXT: Record<DateRangeKey, string> = {
  today: 'filter.date.today',
  week: 'filter.date.week',
  month: 'filter.date.month',
};

export function buildFilterGroups({
  filters,
  actions,
  stats,
  contextLabel,
  text,
  upper,
  contextExpanded,
  expandContext,
  onPressIn,
}: FilterGroupInput): FilterGroup[] {
  const token = (fields: Omit<FilterToken, 'onPressIn'>): FilterToken => ({ ...fields, onPressIn });
  const groups: FilterGroup[] = [];

  if (filters.memory) {
    groups.push({
      id: 'memory',
      label: text('filter.groupMemory'),
      tokens: [
        token({
          id: 'memory-active',
          label: upper(filters.memory.label),
          isActive: true,
          onPress: () => actions.setMemory(null),
        }),
      ],
    });
  }
  if (filters.source) {
    const described = describeCaptureSource({
      sourcePlatform: filters.source.platform,
      sourceTitle: filters.source.title,
    });
    groups.push({
      id: 'source',
      label: text('filter.groupSource'),
      tokens: [
        token({
          id: 'source-active',
          label: upper(described ?? ''),
          isActive: true,
          onPress: () => actions.setSource(null),
        }),
      ],
    });
  }

  groups.push({
    id: 'cefr',
    label: text('filter.groupCefr'),
    tokens: CEFR_LEVELS.map((level) =>
      token({
        id: `cefr-${level}`,
        label: upper(level),
        count: stats?.cefrDistribution.find((entry) => entry.level?.toLowerCase() === level)?.count,
        isActive: filters.cefrLevels.includes(level),
        onPress: () => actions.toggleCefrLevel(level),
      }),
    ),
  });

  const contexts = [...(stats?.contextDistribution ?? [])]
    .map((entry, order) => ({ code: (entry.context ?? '').trim().toLowerCase(), count: entry.count, order }))
    .filter((entry) => entry.code)
    // Highest count first; equal counts keep the service's order.
    .sort((a, b) => (b.count ?? 0) - (a.count ?? 0) || a.order - b.order);
  if (contexts.length > 0) {
    const shown = contextExpanded
      ? contexts
      : contexts.filter(
          (entry, index) => index < CONTEXT_PREVIEW_COUNT || filters.contextTags.includes(entry.code),
        );
    const tokens = shown.map((entry) => {
      const isActive = filters.contextTags.includes(entry.code);
      return token({
        id: `context-${entry.code}`,
        label: upper(contextLabel(entry.code)),
        count: entry.count,
        isActive,
        onPress: () => (isActive ? actions.removeContextTag(entry.code) : actions.addContextTag(entry.code)),
      });
    });
    const hidden = contexts.length - shown.length;
    if (hidden > 0) {
      tokens.push(
        token({ id: 'context-overflow', label: `+${hidden}`, isActive: false, onPress: expandContext }),
      );
    }
    groups.push({ id: 'context', label: text('filter.groupContext'), tokens });
  }

  groups.push({
    id: 'captured',
    label: text('filter.groupDate'),
    tokens: DATE_RANGE_KEYS.map((key) =>
      token({
        id: `captured-${key}`,
        label: upper(text(DATE_TEXT[key])),
        isActive: filters.dateRange === key,
        onPress: () => actions.setDateRange(key),
      }),
    ),
  });
  return groups;
}

/** The groups in display order, the store's reset, and the number of saved words once known. */
export function useVocabularyFilterGroups() {
  const { t, i18n } = useTranslation('vocabulary');
  const tap = useTapFeedback();
  const filters = useVocabularyFilterStore(useShallow(pickVocabularyFilters));
  const actions = useVocabularyFilterStore(
    useShallow(
      ({ toggleCefrLevel, addContextTag, removeContextTag, setDateRange, setSource, setMemory }) => ({
        toggleCefrLevel,
        addContextTag,
        removeContextTag,
        setDateRange,
        setSource,
        setMemory,
      }),
    ),
  );
  const reset = useVocabularyFilterStore((state) => state.reset);
  const stats = useVocabularyStats();
  const contextLabel = useVocabularyContextLabel();
  const [contextExpanded, setContextExpanded] = useState(false);
  const language = i18n.language;

  const groups = useMemo(
    () =>
      buildFilterGroups({
        filters,
        actions,
        stats: stats.data,
        contextLabel: (code) => contextLabel(code),
        text: (key) => t(key as never),
        upper: (value) => upperCaseFor(value, language),
        contextExpanded,
        expandContext: () => setContextExpanded(true),
        onPressIn: tap,
      }),
    // The translator changes with the language; the language is the dependency.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [filters, actions, stats.data, contextLabel, language, contextExpanded, tap],
  );
  return { groups, reset, totalWords: stats.data?.totalWords };
}
