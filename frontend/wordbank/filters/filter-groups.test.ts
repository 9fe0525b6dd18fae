import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useVocabularyFilterStore } from '../../foundation/stores/vocabulary-filter-store';
import { buildFilterGroups, type FilterGroupInput } from './use-vocabulary-filter-groups';

const store = useVocabularyFilterStore;

function groupsWith(overrides: Partial<FilterGroupInput> = {}) {
  const state = store.getState();
  return buildFilterGroups({
    filters: state,
    actions: state,
    stats: { cefrDistribution: [], contextDistribution: [] },
    contextLabel: (code) => `label of ${code}`,
    text: (key) => key,
    upper: (text) => text.toUpperCase(),
    contextExpanded: false,
    expandContext: () => undefined,
    ...overrides,
  });
}

const tokenIds = (overrides?: Partial<FilterGroupInput>, groupId = 'context') =>
  groupsWith(overrides)
    .find((group) => group.id === groupId)
    ?.tokens.map((token) => token.id);

const fifteenContexts = {
  cefrDistribution: [],
  // Counts 15 down to 1, so their order is the order given.
  contextDistribution: Array.from({ length: 15 }, (_, n) => ({ context: `c${n + 1}`, count: 15 - n })),
};

beforeEach(() => store.getState().reset());

describe('the filter groups', () => {
  it('come in the order memory, source, level, context, captured, the first two only while applied', () => {
    expect(groupsWith({ stats: fifteenContexts }).map((group) => group.id)).toEqual([
      'cefr',
      'context',
      'captured',
    ]);
    store.getState().setMemory({ label: 'Box 2', vocabularyIds: ['v1'] });
    store.getState().setSource({ platform: 'youtube', title: 'Die Sendung' });
    const groups = groupsWith({ stats: fifteenContexts });
    expect(groups.map((group) => group.id)).toEqual(['memory', 'source', 'cefr', 'context', 'captured']);
    expect(groups[0]!.tokens[0]).toMatchObject({ id: 'memory-active', label: 'BOX 2', isActive: true });
    expect(groups[1]!.tokens[0]).toMatchObject({ id: 'source-active', label: 'YOUTUBE \u00b7 DIE SENDUNG' });
    groups[0]!.tokens[0]!.onPress();
    groups[1]!.tokens[0]!.onPress();
    expect([store.getState().memory, store.getState().source]).toEqual([null, null]);
  });

  it('never makes a filter of a memory band without ids', () => {
    store.getState().setMemory({ label: 'Box 5', vocabularyIds: [] });
    expect(groupsWith().map((group) => group.id)).not.toContain('memory');
  });

  it('count levels from the statistics, case-insensitively, and toggle them', () => {
    const cefr = groupsWith({
      stats: { cefrDistribution: [{ level: 'B1' as 'b1', count: 4 }], contextDistribution: [] },
    }).find((group) => group.id === 'cefr')!;
    expect(cefr.tokens.map((token) => [token.id, token.label, token.count])).toEqual([
      ['cefr-a1', 'A1', undefined],
      ['cefr-a2', 'A2', undefined],
      ['cefr-b1', 'B1', 4],
      ['cefr-b2', 'B2', undefined],
      ['cefr-c1', 'C1', undefined],
      ['cefr-c2', 'C2', undefined],
    ]);
    cefr.tokens[2]!.onPress();
    expect(store.getState().cefrLevels).toEqual(['b1']);
    expect(groupsWith().find((group) => group.id === 'cefr')!.tokens[2]!.isActive).toBe(true);
  });

  it('show twelve contexts, the active ones beyond, and "+n" that shows the rest', () => {
    store.getState().addContextTag('c14');
    const expand = vi.fn();
    const shown = tokenIds({ stats: fifteenContexts, expandContext: expand });
    expect(shown).toEqual([
      ...Array.from({ length: 12 }, (_, n) => `context-c${n + 1}`),
      'context-c14',
      'context-overflow',
    ]);
    const overflow = groupsWith({ stats: fifteenContexts })
      .find((group) => group.id === 'context')!
      .tokens.at(-1)!;
    expect([overflow.label, overflow.isActive]).toEqual(['+2', false]);
    groupsWith({ stats: fifteenContexts, expandContext: expand })
      .find((group) => group.id === 'context')!
      .tokens.at(-1)!
      .onPress();
    expect(expand).toHaveBeenCalled();
    expect(tokenIds({ stats: fifteenContexts, contextExpanded: true })).toHaveLength(15);
  });

  it('sort contexts by count, equal counts in the service order, and switch them on and off', () => {
    const stats = {
      cefrDistribution: [],
      contextDistribution: [
        { context: 'b', count: 1 },
        { context: ' Travel ', count: 3 },
        { context: 'a', count: 1 },
      ],
    };
    expect(tokenIds({ stats })).toEqual(['context-travel', 'context-b', 'context-a']);
    const travel = () => groupsWith({ stats }).find((group) => group.id === 'context')!.tokens[0]!;
    expect(travel().label).toBe('LABEL OF TRAVEL');
    travel().onPress();
    expect(store.getState().contextTags).toEqual(['travel']);
    travel().onPress();
    expect(store.getState().contextTags).toEqual([]);
  });

  it('hide the context group without statistics, and the date range clears when pressed again', () => {
    expect(groupsWith({ stats: undefined }).map((group) => group.id)).toEqual(['cefr', 'captured']);
    const week = () => groupsWith().find((group) => group.id === 'captured')!.tokens[1]!;
    expect(week()).toMatchObject({ id: 'captured-week', label: 'FILTER.DATE.WEEK', isActive: false });
    week().onPress();
    expect(week().isActive).toBe(true);
    week().onPress();
    expect(store.getState().dateRange).toBeNull();
  });
});
