// Appearance choices the service has not confirmed yet. They stay in effect, a preferences
// fetch does not overwrite them, and the theme sync sends them again once the service
// answers. They are kept in local storage beside the theme itself, so a restart before the
// service answered loses nothing.
import { create } from 'zustand';

/** The appearance members of the preferences that the theme settings write. */
export type PendingThemeFields = Partial<Record<'themeMode' | 'colorPalette' | 'brandMark', string>>;

const PENDING_THEME_STORAGE_KEY = 'korvel.theme.pending';

interface PendingThemeState {
  pending: PendingThemeFields;
  /** Remembers choices until the service confirms them. */
  keep: (fields: PendingThemeFields) => void;
  /** Forgets the given choices once stored, unless a newer choice replaced them meanwhile. */
  settle: (stored: PendingThemeFields) => void;
  clear: () => void;
}

const FIELDS = ['themeMode', 'colorPalette', 'brandMark'] as const;

function readPending(): PendingThemeFields {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(PENDING_THEME_STORAGE_KEY) ?? '{}');
    if (!parsed || typeof parsed !== 'object') return {};
    const record = parsed as Record<string, unknown>;
    return Object.fromEntries(
      FIELDS.flatMap((name) => (typeof record[name] === 'string' ? [[name, record[name]]] : [])),
    );
  } catch {
    return {};
  }
}

function writePending(pending: PendingThemeFields): PendingThemeFields {
  try {
    if (Object.keys(pending).length === 0) localStorage.removeItem(PENDING_THEME_STORAGE_KEY);
    else localStorage.setItem(PENDING_THEME_STORAGE_KEY, JSON.stringify(pending));
  } catch {
    // kept in this window only
  }
  return pending;
}

export const usePendingThemeStore = create<PendingThemeState>()((set) => ({
  pending: readPending(),
  keep: (fields) => set((state) => ({ pending: writePending({ ...state.pending, ...fields }) })),
  settle: (stored) =>
    set((state) => ({
      pending: writePending(
        Object.fromEntries(
          Object.entries(state.pending).filter(
            ([name, value]) => stored[name as keyof PendingThemeFields] !== value,
          ),
        ),
      ),
    })),
  clear: () => set({ pending: writePending({}) }),
}));
