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

const OTHER_SUFFIX = '_other';

function withOwnOtherTexts(tree: TextResource, categories: readonly string[]): TextResource {
  const completed: TextResource = {};
  for (const [key, value] of Object.entries(tree)) {
    completed[key] = typeof value === 'string' ? value : withOwnOtherTexts(value, categories);
  }
  for (const [key, value] of Object.entries(tree)) {
    if (typeof value !== 'string' || !key.endsWith(OTHER_SUFFIX)) continue;
    const base = key.slice(0, -OTHER_SUFFIX.length);
    for (const category of categories) completed[`${base}_${category}`] ??= value;
  }
  return completed;
}

/**
 * The resources with every plural family complete for its language's categories: a category
 * a family has no text for (Russian "many" of a family that only needs one, few and other, the
 * "many" of a million in French) reads the same language's `_other` text rather than English.
 * Needs the plural rules in place (`ensurePluralRules`).
 */
export function withOwnPluralFallbacks(
  resources: Readonly<Record<InterfaceLanguage, LanguageResources>>,
): Record<InterfaceLanguage, LanguageResources> {
  return Object.fromEntries(
    Object.entries(resources).map(([language, namespaces]) => {
      const categories = new Intl.PluralRules(language).resolvedOptions().pluralCategories;
      const completed = Object.entries(namespaces).map(([namespace, tree]) => [
        namespace,
        withOwnOtherTexts(tree, categories),
      ]);
      return [language, Object.fromEntries(completed)];
    }),
  ) as Record<InterfaceLanguage, LanguageResources>;
}
