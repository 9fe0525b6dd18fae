// Helpers for the language tests: the web view's preferred languages and local storage.
import { afterEach } from 'vitest';

const navigatorDescriptors = ['languages', 'language'] as const;

/** Makes the web view prefer `languages` (most preferred first) until the test ends. */
export function preferLanguages(languages: readonly string[], language = languages[0] ?? '') {
  Object.defineProperty(navigator, 'languages', { configurable: true, get: () => languages });
  Object.defineProperty(navigator, 'language', { configurable: true, get: () => language });
}

afterEach(() => {
  for (const name of navigatorDescriptors) delete (navigator as unknown as Record<string, unknown>)[name];
  localStorage.clear();
});
