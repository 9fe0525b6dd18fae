/** The interface languages, in the order the language settings list them. */
export const SUPPORTED_LANGUAGES = ['en', 'tr', 'de', 'es', 'fr', 'it', 'ja', 'pt', 'ru', 'zh'] as const;

export type InterfaceLanguage = (typeof SUPPORTED_LANGUAGES)[number];

/** The language every missing text falls back to. */
export const INTERFACE_LOCALE_FALLBACK = 'en' satisfies InterfaceLanguage;

/** The interface-text namespaces; a key without a namespace is looked up in `common`. */
export const TEXT_NAMESPACES = [
  'auth',
  'common',
  'dashboard',
  'errors',
  'onboarding',
  'practices',
  'profile',
  'share',
  'phrasebook',
  'dialogues',
  'statistics',
  'vocabulary',
] as const;

export type TextNamespace = (typeof TEXT_NAMESPACES)[number];

export const DEFAULT_TEXT_NAMESPACE = 'common' satisfies TextNamespace;

export function isSupportedLanguage(value: unknown): value is InterfaceLanguage {
  return typeof value === 'string' && (SUPPORTED_LANGUAGES as readonly string[]).includes(value);
}
