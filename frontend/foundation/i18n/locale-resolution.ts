import {
  INTERFACE_LOCALE_FALLBACK,
  isSupportedLanguage,
  type InterfaceLanguage,
} from './supported-languages';

/** What the learner chose: a fixed interface language, or "system" to follow the web view. */
export type LanguagePin = 'system' | InterfaceLanguage;

/** The service's language preferences, as far as the interface language depends on them. */
export interface InterfaceLocalePreferences {
  appLanguage?: string | null;
  deviceLocale?: string | null;
  nativeLanguage?: string | null;
  targetLanguage?: string | null;
}

/** The web view's preferred languages, most preferred first. */
function preferredLanguages(): readonly string[] {
  if (typeof navigator === 'undefined') return [];
  if (navigator.languages?.length) return navigator.languages;
  return navigator.language ? [navigator.language] : [];
}

/**
 * The first preferred language of the web view that the interface speaks, by its language
 * part ("pt-BR" counts as "pt"); "en" when none is spoken.
 */
export function resolveDeviceLocale(): InterfaceLanguage {
  for (const tag of preferredLanguages()) {
    const languagePart = tag.split('-')[0]?.toLowerCase();
    if (isSupportedLanguage(languagePart)) return languagePart;
  }
  return INTERFACE_LOCALE_FALLBACK;
}

/** The language a pin stands for: the pin itself, or the web view's language for "system". */
export function resolveAppLocale(pin: LanguagePin): InterfaceLanguage {
  return pin === 'system' ? resolveDeviceLocale() : pin;
}

/** The language the service preferences ask for; any code, supported or not. */
export function resolveInterfaceLocale(preferences: InterfaceLocalePreferences): string {
  const target = preferences.targetLanguage || 'en';
  switch (preferences.appLanguage) {
    case 'target':
      return target;
    case 'native':
      return preferences.nativeLanguage || target;
    case 'system':
    case '':
    case null:
    case undefined:
      return preferences.deviceLocale || target;
    default:
      return preferences.appLanguage;
  }
}

/**
 * The language the service preferences ask for, limited to `supported`: the asked-for
 * language when listed, else "en" when listed, else the list's first entry.
 */
export function resolveSupportedInterfaceLocale<T extends string>(
  preferences: InterfaceLocalePreferences,
  supported: readonly T[],
): T | typeof INTERFACE_LOCALE_FALLBACK {
  const wanted = resolveInterfaceLocale(preferences);
  const listed = (code: string): code is T => (supported as readonly string[]).includes(code);
  if (listed(wanted)) return wanted;
  if (listed(INTERFACE_LOCALE_FALLBACK)) return INTERFACE_LOCALE_FALLBACK;
  return supported[0] ?? INTERFACE_LOCALE_FALLBACK;
}
