import { beforeEach, describe, expect, it } from 'vitest';
import { useVocabularyFilterStore } from './vocabulary-filter-store';

const store = useVocabularyFilterStore;
const actions = () => store.getState();

beforeEach(() => store.setState(store.getInitialState(), true));

describe('word-bank filters', () => {
  it.each([
    [
      'levels toggle and keep the order chosen',
      () => {
        actions().toggleCefrLevel('b2');
        actions().toggleCefrLevel('a1');
        actions().toggleCefrLevel('c1');
        actions().toggleCefrLevel('a1');
      },
      { cefrLevels: ['b2', 'c1'] },
    ],
    [
      'context tags are trimmed, lower-cased and kept once',
      () => {
        actions().addContextTag(' Work ');
        actions().addContextTag('WORK');
        actions().addContextTag('   ');
        actions().addContextTag('Travel');
      },
      { contextTags: ['work', 'travel'] },
    ],
    [
      'removing a tag removes exactly that tag',
      () => {
        actions().addContextTag('work');
        actions().addContextTag('travel');
        actions().removeContextTag('Work');
        actions().removeContextTag('travel');
      },
      { contextTags: ['work'] },
    ],
    [
      'the same date range twice leaves no range',
      () => {
        actions().setDateRange('week');
        actions().setDateRange('week');
      },
      { dateRange: null },
    ],
    [
      'another date range replaces the current one',
      () => {
        actions().setDateRange('week');
        actions().setDateRange('month');
      },
      { dateRange: 'month' },
    ],
    [
      'a source with only a title is kept',
      () => {
        actions().setSource({ platform: '', title: 'Le Monde' });
      },
      { source: { platform: '', title: 'Le Monde' } },
    ],
    [
      'a source without platform and title clears the source',
      () => {
        actions().setSource({ platform: 'youtube', title: '' });
        actions().setSource({ platform: '', title: '' });
      },
      { source: null },
    ],
    [
      'a memory filter without ids clears it',
      () => {
        actions().setMemory({ label: 'Box 1', vocabularyIds: ['v1'] });
        actions().setMemory({ label: 'Box 1', vocabularyIds: [] });
      },
      { memory: null },
    ],
  ] as const)('%s', (_case, act, expected) => {
    act();
    expect(store.getState()).toMatchObject(expected);
  });

  it('reset brings every filter back to its start value', () => {
    const start = { ...store.getState() };
    actions().toggleCefrLevel('a2');
    actions().addContextTag('work');
    actions().setDateRange('today');
    actions().setSource({ platform: 'bbc', title: '' });
    actions().setMemory({ label: 'Box 1', vocabularyIds: ['v1'] });
    actions().reset();
    expect(store.getState()).toEqual(start);
  });
});
