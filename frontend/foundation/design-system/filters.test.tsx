import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ContextTagInput, splitTagInput } from './context-tag-input';
import { FilterTokenChip, type FilterGroup, type FilterToken } from './filter-chips';
import { FilterRail, FilterStamp, measureFilterAnchor, placeFilterPopover } from './filter-panels';

afterEach(cleanup);

const token = (id: string, isActive = false, extra: Partial<FilterToken> = {}): FilterToken => ({
  id,
  label: id.toUpperCase(),
  isActive,
  onPress: vi.fn(),
  ...extra,
});
const groupsWith = (...active: string[]): FilterGroup[] => [
  { id: 'band', label: 'Memory', tokens: ['new', 'weak'].map((id) => token(id, active.includes(id))) },
  { id: 'level', label: 'Level', tokens: ['a1', 'b2'].map((id) => token(id, active.includes(id))) },
];

describe('filter placement', () => {
  it.each([
    { name: 'an anchor 20 px from the right edge', anchorX: 1180, left: 1200 - 340 - 12 },
    { name: 'an anchor at the far left', anchorX: 0, left: 12 },
    { name: 'an anchor with room', anchorX: 300, left: 300 },
  ])('places the popover for $name', ({ anchorX, left }) => {
    expect(placeFilterPopover({ x: anchorX, y: 90 }, { x: 0, y: 10, width: 1200 }, 340)).toEqual({
      left,
      top: 88,
    });
  });

  it('anchors under the bottom-left corner, or at the origin without a view', () => {
    const view = { getBoundingClientRect: () => ({ x: 5, y: 10, bottom: 42 }) } as unknown as Element;
    const points: unknown[] = [];
    measureFilterAnchor(view, (p) => points.push(p));
    measureFilterAnchor(null, (p) => points.push(p));
    expect(points).toEqual([
      { x: 5, y: 42 },
      { x: 0, y: 0 },
    ]);
  });
});

describe('filter controls', () => {
  it('shows no reset chip and no result line while nothing is active', () => {
    const { rerender } = render(
      <FilterRail groups={groupsWith()} onReset={vi.fn()} resultLabel="12 WORDS" />,
    );
    expect(screen.queryByRole('button', { name: 'Reset filters' })).toBeNull();
    expect(screen.queryByText('12 WORDS')).toBeNull();
    rerender(<FilterRail groups={groupsWith('b2')} onReset={vi.fn()} resultLabel="12 WORDS" />);
    expect(screen.getByRole('button', { name: 'Reset filters' })).toBeTruthy();
    expect(screen.getByText('12 WORDS')).toBeTruthy();
  });

  it('sums up the stamp: the empty label, or one pill per active token that toggles it', () => {
    const { rerender } = render(
      <FilterStamp groups={groupsWith()} onPress={vi.fn()} onReset={vi.fn()} emptyLabel="ALL WORDS" />,
    );
    expect(screen.getByText('ALL WORDS')).toBeTruthy();
    const groups = groupsWith('weak', 'a1');
    rerender(<FilterStamp groups={groups} onPress={vi.fn()} onReset={vi.fn()} emptyLabel="ALL WORDS" />);
    expect(screen.queryByText('ALL WORDS')).toBeNull();
    const pills = screen
      .getAllByRole('button')
      .filter((b) => ['WEAK', 'A1'].includes(b.getAttribute('aria-label') ?? ''));
    expect(pills.map((p) => p.getAttribute('aria-label'))).toEqual(['WEAK', 'A1']);
    fireEvent.click(pills[1]!);
    expect(groups[1]!.tokens[0]!.onPress).toHaveBeenCalledOnce();
  });

  it('presses a chip in, calls its press-in and then its press', () => {
    const onPressIn = vi.fn();
    const chip = token('new', false, { onPressIn, count: 4 });
    render(<FilterTokenChip token={chip} />);
    const button = screen.getByRole('button', { name: 'NEW 4' });
    fireEvent.pointerDown(button);
    expect(button.style.transform).toBe('translateY(3px)');
    expect(onPressIn).toHaveBeenCalledOnce();
    fireEvent.pointerUp(button);
    fireEvent.click(button);
    expect(button.style.transform).toBe('');
    expect(chip.onPress).toHaveBeenCalledOnce();
  });
});

describe('context tags', () => {
  it.each([
    ['finance, travel, hom', ['finance', ' travel'], ' hom'],
    ['no comma', [], 'no comma'],
    [',, ,x,', ['x'], ''],
  ])('splits %j', (text, tags, rest) => {
    expect(splitTagInput(text)).toEqual({ tags, rest });
  });

  it('adds typed tags, submits the rest and removes the last tag only from an empty field', () => {
    const onAddTag = vi.fn();
    const onRemoveTag = vi.fn();
    render(<ContextTagInput tags={['work']} onAddTag={onAddTag} onRemoveTag={onRemoveTag} />);
    const field = screen.getByRole('textbox') as HTMLInputElement;
    expect(field.placeholder).toBe('Add more...');
    fireEvent.change(field, { target: { value: 'finance, travel, hom' } });
    expect(onAddTag.mock.calls).toEqual([['finance'], [' travel']]);
    expect(field.value).toBe(' hom');
    fireEvent.keyDown(field, { key: 'Backspace' });
    expect(onRemoveTag).not.toHaveBeenCalled();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onAddTag).toHaveBeenLastCalledWith(' hom');
    expect(field.value).toBe('');
    fireEvent.keyDown(field, { key: 'Backspace' });
    expect(onRemoveTag).toHaveBeenCalledWith('work');
  });
});
