// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { RAIL_AUTO_HIDE_STORAGE_KEY, useDesktopChromeStore } from './desktop-chrome-store';

const initial = useDesktopChromeStore.getState();
beforeEach(() => useDesktopChromeStore.setState(initial, true));
afterEach(() => localStorage.clear());

function failingStorage(method: 'getItem' | 'setItem') {
  const spy = vi.spyOn(localStorage, method).mockImplementation(() => {
    throw new Error('storage unavailable');
  });
  onTestFinished(() => spy.mockRestore());
}

describe('desktop-chrome store', () => {
  it.each([
    { stored: 'true', railAutoHide: true },
    { stored: 'TRUE', railAutoHide: false },
    { stored: 'True', railAutoHide: false },
    { stored: '1', railAutoHide: false },
    { stored: 'false', railAutoHide: false },
    { stored: null, railAutoHide: false },
  ])('stored $stored hydrates railAutoHide $railAutoHide', async ({ stored, railAutoHide }) => {
    if (stored !== null) localStorage.setItem(RAIL_AUTO_HIDE_STORAGE_KEY, stored);
    await useDesktopChromeStore.getState().hydrate();
    expect(useDesktopChromeStore.getState()).toMatchObject({ railAutoHide, isHydrated: true });
  });

  it('counts as hydrated when the storage cannot be read', async () => {
    useDesktopChromeStore.setState({ railAutoHide: true });
    failingStorage('getItem');
    await useDesktopChromeStore.getState().hydrate();
    expect(useDesktopChromeStore.getState()).toMatchObject({ railAutoHide: true, isHydrated: true });
  });

  it('stores the switch as text and keeps it when the write fails', async () => {
    await useDesktopChromeStore.getState().setRailAutoHide(true);
    expect(localStorage.getItem(RAIL_AUTO_HIDE_STORAGE_KEY)).toBe('true');
    failingStorage('setItem');
    await useDesktopChromeStore.getState().setRailAutoHide(false);
    expect(useDesktopChromeStore.getState().railAutoHide).toBe(false);
  });
});
