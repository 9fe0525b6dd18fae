import { create } from 'zustand';
import { setAcceptLanguageProvider } from '../api/api-client';
import { INTERFACE_LOCALE_FALLBACK, type InterfaceLanguage } from './supported-languages';
import type { LanguagePin } from './locale-resolution';

interface LocaleState {
  /** The pin in effect in this window ("system" until the runtime has started). */
  pinned: LanguagePin;
  /** The interface language in effect ("en" until the runtime has started). */
  resolved: InterfaceLanguage;
  setPinned: (pinned: LanguagePin) => void;
  setResolved: (resolved: InterfaceLanguage) => void;
}

/** This window's interface language; kept in memory only, the pin lives in local storage. */
export const useLocaleStore = create<LocaleState>()((set) => ({
  pinned: 'system',
  resolved: INTERFACE_LOCALE_FALLBACK,
  setPinned: (pinned) => set({ pinned }),
  setResolved: (resolved) => set({ resolved }),
}));

/**
 * The resolved interface language, read at call time: the service client's
 * `Accept-Language` provider, so every request carries the language in effect.
 */
function getResolvedInterfaceLanguage(): InterfaceLanguage {
  return useLocaleStore.getState().resolved;
}

// Every service request carries the interface language in effect ("en" before the start).
setAcceptLanguageProvider(getResolvedInterfaceLanguage);
