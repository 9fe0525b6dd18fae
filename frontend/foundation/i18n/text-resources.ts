// Interface texts live in translations/<language>/<namespace>.json. Every language is part of
// the bundle and handed to the runtime when it starts; none is loaded later. A language
// without files (or a key missing from one) shows the English text. The build hands each
// language over as one JSON text with its plural families completed within the language
// (frontend/build/interface-texts.ts).
import texts from 'virtual:korvel-interface-texts';
import { SUPPORTED_LANGUAGES, type InterfaceLanguage, type TextNamespace } from './supported-languages';
import type { TextResource } from './text-file-location';

export type LanguageResources = Partial<Record<TextNamespace, TextResource>>;

/**
 * Every language's texts, each parsed from its JSON text the first time it is read: the
 * runtime holds all ten from its start, but the page pays for parsing only the languages it
 * shows (and English, where a text is missing). Once parsed, a language is a plain property
 * that the runtime may extend like any other.
 */
function parsedWhenFirstRead(): Record<InterfaceLanguage, LanguageResources> {
  const resources = {} as Record<InterfaceLanguage, LanguageResources>;
  for (const language of SUPPORTED_LANGUAGES) {
    const keep = (value: LanguageResources): LanguageResources => {
      Object.defineProperty(resources, language, {
        value,
        writable: true,
        enumerable: true,
        configurable: true,
      });
      return value;
    };
    Object.defineProperty(resources, language, {
      get: () => keep(JSON.parse(texts[language] ?? '{}') as LanguageResources),
      set: keep,
      enumerable: true,
      configurable: true,
    });
  }
  return resources;
}

/** Every language's texts by namespace. */
export const textResources: Readonly<Record<InterfaceLanguage, LanguageResources>> = parsedWhenFirstRead();
