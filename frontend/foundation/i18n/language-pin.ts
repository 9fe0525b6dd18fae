import { isSupportedLanguage } from './supported-languages';
import type { LanguagePin } from './locale-resolution';

/** Local-storage key of the pinned interface language, shared by both windows. */
export const APP_LANGUAGE_STORAGE_KEY = '@korvel/app-language';

/** The stored pin; nothing, an unsupported code or an unreadable storage reads as "system". */
export async function readPinnedLanguage(): Promise<LanguagePin> {
  try {
    const stored = localStorage.getItem(APP_LANGUAGE_STORAGE_KEY);
    return isSupportedLanguage(stored) ? stored : 'system';
  } catch {
    return 'system';
  }
}

/** Stores the pin; rejects when the storage refuses the write. */
export async function writePinnedLanguage(pin: LanguagePin): Promise<void> {
  localStorage.setItem(APP_LANGUAGE_STORAGE_KEY, pin);
}
