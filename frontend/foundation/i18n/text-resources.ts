// Interface texts live in translations/<language>/<namespace>.json. Every language is part of
// the bundle and handed to the runtime when it starts; none is loaded later. A language
// without files (or a key missing from one) shows the English text.
import {
  SUPPORTED_LANGUAGES,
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

const textFiles = import.meta.glob<TextResource>('../../translations/*/*.json', {
  eager: true,
  import: 'default',
});

function collectResources(): Record<InterfaceLanguage, LanguageResources> {
  const resources = Object.fromEntries(SUPPORTED_LANGUAGES.map((language) => [language, {}])) as Record<
    InterfaceLanguage,
    LanguageResources
  >;
  for (const [path, texts] of Object.entries(textFiles)) {
    const location = textFileLocation(path);
    if (location) resources[location.language][location.namespace] = texts;
  }
  return resources;
}

/** Every language's texts by namespace. */
export const textResources: Readonly<Record<InterfaceLanguage, LanguageResources>> = collectResources();
