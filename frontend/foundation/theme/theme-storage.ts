// The appearance keys in the web view's local storage (shared by both windows), read and
// written as one batch each. Values are plain strings.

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
