import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { readPinnedLanguage } from './language-pin';
import { resolveAppLocale } from './locale-resolution';
import { useLocaleStore } from './locale-store';
import {
  DEFAULT_TEXT_NAMESPACE,
  INTERFACE_LOCALE_FALLBACK,
  TEXT_NAMESPACES,
  type InterfaceLanguage,
} from './supported-languages';
import { textResources } from './text-resources';

/**
 * The window's one interface-language runtime. Outside components: `i18n.t` translates a
 * key, `i18n.language` is the language in effect, `i18n.getFixedT(language, namespace)`
 * gives a translator for any interface language.
 */
export const i18n = i18next.createInstance();
i18n.use(initReactI18next);
// The page's language follows the interface, so screen readers and the engine read it right.
i18n.on('languageChanged', (language) => {
  if (typeof document !== 'undefined') document.documentElement.lang = language;
});

let starting: Promise<void> | null = null;

async function start(): Promise<void> {
  const pinned = await readPinnedLanguage();
  const resolved = resolveAppLocale(pinned);
  await i18n.init({
    resources: textResources,
    lng: resolved,
    fallbackLng: INTERFACE_LOCALE_FALLBACK,
    ns: [...TEXT_NAMESPACES],
    defaultNS: DEFAULT_TEXT_NAMESPACE,
    // An empty text is a deliberate one (a language with no words there), not a gap.
    returnEmptyString: true,
    returnNull: false,
    initAsync: false,
    interpolation: {
      // Texts are rendered as text, never as markup, so values go in as given.
      escapeValue: false,
      // A value that looks like a placeholder or a key reference stays as written.
      skipOnVariables: true,
    },
    react: { useSuspense: false },
  });
  useLocaleStore.setState({ pinned, resolved });
}

/**
 * Starts the runtime once per window. Calls made while it starts share one promise; after
 * a failure the next call starts again from reading the pin.
 */
export function init(): Promise<void> {
  starting ??= start().catch((error: unknown) => {
    starting = null;
    throw error;
  });
  return starting;
}

/**
 * The start the root layout waits for: it never rejects; a failure is logged and the
 * interface renders with untranslated keys.
 */
export async function startLanguageRuntime(): Promise<void> {
  try {
    await init();
  } catch (error) {
    console.error('[i18n] init failed - rendering with untranslated keys', error);
    await startWithoutTexts();
  }
}

/**
 * A runtime that was never started cannot translate at all, and screens asking it would fail
 * to render. Without texts it answers every key with the key itself.
 */
async function startWithoutTexts(): Promise<void> {
  if (i18n.isInitialized) return;
  try {
    await i18n.init({
      resources: {},
      lng: INTERFACE_LOCALE_FALLBACK,
      fallbackLng: false,
      ns: [...TEXT_NAMESPACES],
      defaultNS: DEFAULT_TEXT_NAMESPACE,
      initAsync: false,
      react: { useSuspense: false },
    });
  } catch {
    // Nothing more to fall back to.
  }
}

/** Switches the interface (every visible text re-renders), then records the language. */
export async function changeLanguage(code: InterfaceLanguage): Promise<void> {
  await i18n.changeLanguage(code);
  useLocaleStore.getState().setResolved(code);
}

/** Takes over a pin the other window wrote; nothing changes while the language stays. */
export async function syncLocaleFromStorage(): Promise<void> {
  const pinned = await readPinnedLanguage();
  const resolved = resolveAppLocale(pinned);
  if (resolved === useLocaleStore.getState().resolved) return;
  useLocaleStore.getState().setPinned(pinned);
  await changeLanguage(resolved);
}
