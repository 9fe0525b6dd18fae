// Interface texts live in translations/<language>/<namespace>.json. English is bundled with
// the first screen; the other languages are split into chunks of their own and loaded when
// the interface switches to them. A language without files shows English throughout.
import {
  INTERFACE_LOCALE_FALLBACK,
  TEXT_NAMESPACES,
  isSupportedLanguage,
  type InterfaceLanguage,
  type TextNamespace,
} from './supported-languages';

/** One namespace's texts: nested groups whose leaves are strings. */
export interface TextResource {
  [key: string]: string | TextResource;
}

export type LanguageResources = Partial<Record<TextNamespace, TextResource>>;

interface TextFileLocation {
  language: InterfaceLanguage;
  namespace: TextNamespace;
}

/** The language and namespace of a text file's path; null for any other file. */
export function textFileLocation(path: string): TextFileLocation | null {
  const match = /(?:^|\/)translations\/([^/]+)\/([^/]+)\.json$/.exec(path);
  if (!match) return null;
  const [, language, namespace] = match;
  if (!isSupportedLanguage(language)) return null;
  if (!(TEXT_NAMESPACES as readonly string[]).includes(namespace ?? '')) return null;
  return { language, namespace: namespace as TextNamespace };
}

const englishFiles = import.meta.glob<TextResource>('../../translations/en/*.json', {
  eager: true,
  import: 'default',
});

const otherLanguageFiles = import.meta.glob<TextResource>(
  ['../../translations/*/*.json', '!../../translations/en/*.json'],
  { import: 'default' },
);

function collectEnglish(): LanguageResources {
  const resources: LanguageResources = {};
  for (const [path, texts] of Object.entries(englishFiles)) {
    const location = textFileLocation(path);
    if (location?.language === INTERFACE_LOCALE_FALLBACK) resources[location.namespace] = texts;
  }
  return resources;
}

/** The English texts, part of the first screen's bundle. */
export const englishResources: LanguageResources = collectEnglish();

const loading = new Map<InterfaceLanguage, Promise<LanguageResources>>();

async function importLanguage(language: InterfaceLanguage): Promise<LanguageResources> {
  const files = Object.entries(otherLanguageFiles).flatMap(([path, load]) => {
    const location = textFileLocation(path);
    return location?.language === language ? [{ namespace: location.namespace, load }] : [];
  });
  const loaded = await Promise.all(
    files.map(async ({ namespace, load }) => [namespace, await load()] as const),
  );
  return Object.fromEntries(loaded);
}

/**
 * The texts of one language, every namespace it has files for. Loaded once per window;
 * a failed load is forgotten so that the next call tries again.
 */
export function loadLanguageResources(language: InterfaceLanguage): Promise<LanguageResources> {
  if (language === INTERFACE_LOCALE_FALLBACK) return Promise.resolve(englishResources);
  let pending = loading.get(language);
  if (!pending) {
    pending = importLanguage(language).catch((error: unknown) => {
      loading.delete(language);
      throw error;
    });
    loading.set(language, pending);
  }
  return pending;
}
