// The appearance keys in the web view's local storage (shared by both windows), read and
// written as one batch each. Values are plain strings.

/** Local-storage keys of the appearance settings. */
export const THEME_STORAGE_KEYS = {
  mode: 'korvel.theme.mode',
  palette: 'korvel.theme.palette',
  fontSize: 'korvel.theme.fontSize',
  brandMark: 'korvel.theme.brandMark',
} as const;

/** Reads the keys; a missing key reads as null. Rejects when the storage cannot be read. */
export async function readStoredValues<K extends string>(
  keys: readonly K[],
): Promise<Record<K, string | null>> {
  const values = {} as Record<K, string | null>;
  for (const key of keys) values[key] = localStorage.getItem(key);
  return values;
}

/** Writes the entries; rejects when the storage refuses a write. */
export async function writeStoredValues(entries: ReadonlyArray<readonly [string, string]>): Promise<void> {
  for (const [key, value] of entries) localStorage.setItem(key, value);
}
