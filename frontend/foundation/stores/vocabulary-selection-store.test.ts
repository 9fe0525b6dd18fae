import { beforeEach, expect, it } from 'vitest';
import { useVocabularySelectionStore } from './vocabulary-selection-store';

const store = useVocabularySelectionStore;
const state = () => store.getState();
const selected = () => [...state().selectedCardIds].sort();

beforeEach(() => store.setState(store.getInitialState(), true));

it('selection mode starts with the pressed card and ends with nothing selected', () => {
  state().enterSelectionMode('a');
  state().toggleCardSelection('b');
  state().toggleCardSelection('a');
  expect(state().isSelectionModeActive).toBe(true);
  expect(selected()).toEqual(['b']);

  state().enterSelectionMode('c');
  expect(selected()).toEqual(['c']);

  state().exitSelectionMode();
  expect(state().isSelectionModeActive).toBe(false);
  expect(selected()).toEqual([]);
});

it('select all and deselect all leave the mode as it is', () => {
  state().selectAll(['a', 'b', 'c']);
  expect(state().isSelectionModeActive).toBe(false);
  expect(selected()).toEqual(['a', 'b', 'c']);

  state().enterSelectionMode('a');
  state().selectAll(['x', 'y']);
  expect(selected()).toEqual(['x', 'y']);
  state().deselectAll();
  expect(state().isSelectionModeActive).toBe(true);
  expect(selected()).toEqual([]);
});

it('every change gives a new set, so subscribers see it', () => {
  const seen: ReadonlySet<string>[] = [];
  const unsubscribe = store.subscribe((next) => seen.push(next.selectedCardIds));
  state().enterSelectionMode('a');
  state().toggleCardSelection('b');
  unsubscribe();
  expect(seen).toHaveLength(2);
  expect(seen[0]).not.toBe(seen[1]);
  expect([...seen[0]!]).toEqual(['a']);
});
