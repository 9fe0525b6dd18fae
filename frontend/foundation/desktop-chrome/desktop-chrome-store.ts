import { create } from 'zustand';

/** Local-storage key of the auto-hiding side rail switch, "true" or "false". */
export const RAIL_AUTO_HIDE_STORAGE_KEY = 'korvel.desktop.railAutoHide';

interface DesktopChromeState {
  /** The side rail of the desktop main window hides until the pointer is over the window. */
  railAutoHide: boolean;
  /** Whether `hydrate` has settled, successfully or not. */
  isHydrated: boolean;
  hydrate: () => Promise<void>;
  setRailAutoHide: (value: boolean) => Promise<void>;
}

/** This window's desktop-chrome settings, kept in local storage. */
export const useDesktopChromeStore = create<DesktopChromeState>()((set) => ({
  railAutoHide: false,
  isHydrated: false,

  hydrate: async () => {
    try {
      set({ railAutoHide: localStorage.getItem(RAIL_AUTO_HIDE_STORAGE_KEY) === 'true' });
    } catch {
      // Unreadable storage keeps the current value.
    }
    set({ isHydrated: true });
  },

  setRailAutoHide: async (value) => {
    set({ railAutoHide: value });
    try {
      localStorage.setItem(RAIL_AUTO_HIDE_STORAGE_KEY, String(value));
    } catch {
      // The switch stays in effect in this window until it reloads.
    }
  },
}));
