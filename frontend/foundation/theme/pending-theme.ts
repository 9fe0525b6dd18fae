// Appearance choices the service failed to store. They stay in effect in this window, a
// preferences fetch does not overwrite them, and the theme sync sends them again once the
// service answers.
import { create } from 'zustand';

/** The appearance members of the preferences that the theme settings write. */
export type PendingThemeFields = Partial<Record<'themeMode' | 'colorPalette' | 'brandMark', string>>;

interface PendingThemeState {
  pending: PendingThemeFields;
  /** Remembers choices whose write failed. */
  keep: (fields: PendingThemeFields) => void;
  /** Forgets the given choices once stored, unless a newer choice replaced them meanwhile. */
  settle: (stored: PendingThemeFields) => void;
  clear: () => void;
}

export const usePendingThemeStore = create<PendingThemeState>()((set) => ({
  pending: {},
  keep: (fields) => set((state) => ({ pending: { ...state.pending, ...fields } })),
  settle: (stored) =>
    set((state) => ({
      pending: Object.fromEntries(
        Object.entries(state.pending).filter(
          ([name, value]) => stored[name as keyof PendingThemeFields] !== value,
        ),
      ),
    })),
  clear: () => set({ pending: {} }),
}));
