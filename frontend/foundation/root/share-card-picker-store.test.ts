import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  SHARE_CARD_PICK_TIMEOUT_MS,
  pickShareCardVariant,
  useShareCardPickerStore,
} from './share-card-picker-store';

const request = { variants: ['V1', 'V2'], current: 'V2', previewBaseUrl: 'https://cards.test/preview' };
const initial = useShareCardPickerStore.getState();

beforeEach(() => {
  useShareCardPickerStore.setState(initial, true);
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

describe('pickShareCardVariant', () => {
  it('answers null at once when no picker sheet is mounted', async () => {
    await expect(pickShareCardVariant(request)).resolves.toBeNull();
    expect(useShareCardPickerStore.getState().request).toBeNull();
  });

  it.each([
    { case: 'the learner picks', act: () => useShareCardPickerStore.getState().settle('V1'), answer: 'V1' },
    { case: 'the sheet is closed', act: () => useShareCardPickerStore.getState().settle(null), answer: null },
    {
      case: 'nobody answers for a minute',
      act: () => vi.advanceTimersByTime(SHARE_CARD_PICK_TIMEOUT_MS),
      answer: null,
    },
  ])('resolves once when $case', async ({ act, answer }) => {
    useShareCardPickerStore.getState().registerHost();
    const picked = vi.fn();
    void pickShareCardVariant(request).then(picked);
    expect(useShareCardPickerStore.getState().request).toMatchObject(request);

    vi.advanceTimersByTime(SHARE_CARD_PICK_TIMEOUT_MS - 1);
    await Promise.resolve();
    expect(picked).not.toHaveBeenCalled();
    act();
    vi.advanceTimersByTime(SHARE_CARD_PICK_TIMEOUT_MS);
    useShareCardPickerStore.getState().settle('V2');
    await vi.runAllTimersAsync();

    expect(picked.mock.calls).toEqual([[answer]]);
    expect(useShareCardPickerStore.getState().request).toBeNull();
  });

  it('answers an open request with null when a new one arrives; the old timer leaves the new one alone', async () => {
    useShareCardPickerStore.getState().registerHost();
    const first = pickShareCardVariant(request);
    vi.advanceTimersByTime(SHARE_CARD_PICK_TIMEOUT_MS - 10);
    const second = pickShareCardVariant({ ...request, current: undefined });
    await expect(first).resolves.toBeNull();
    vi.advanceTimersByTime(20);
    expect(useShareCardPickerStore.getState().request).not.toBeNull();
    useShareCardPickerStore.getState().settle('V1');
    await expect(second).resolves.toBe('V1');
  });

  it('counts mounted sheets and never below zero', () => {
    const { registerHost } = useShareCardPickerStore.getState();
    const first = registerHost();
    const second = registerHost();
    expect(useShareCardPickerStore.getState().hostCount).toBe(2);
    first();
    first();
    second();
    expect(useShareCardPickerStore.getState().hostCount).toBe(0);
  });
});
