// Interface texts live in translations/<language>/<namespace>.json. Every language is part of
// the bundle and handed to the runtime when it starts; none is loaded later. A language
// without files (or a key missing from one) shows the English text. The files arrive with
// their plural families completed within their language (the build's `pluralFamilies`).
import { SUPPORTED_LANGUAGES, type InterfaceLanguage, type TextNamespace } from './supported-languages';
import { textFileLocation, type TextResource } from './text-file-location';

export type { TextResource };

export type LanguageResources = Partial<Record<TextNamespace, TextResource>>;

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
