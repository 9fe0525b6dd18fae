import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import { completePluralFamilies } from '../foundation/i18n/plural-fallbacks';
import {
  SUPPORTED_LANGUAGES,
  TEXT_NAMESPACES,
  type InterfaceLanguage,
} from '../foundation/i18n/supported-languages';
import { textFileLocation } from '../foundation/i18n/text-file-location';

/** The module that hands the page every language's interface texts. */
const INTERFACE_TEXTS_MODULE = 'virtual:korvel-interface-texts';
const RESOLVED_ID = `\0${INTERFACE_TEXTS_MODULE}`;
const TRANSLATIONS = fileURLToPath(new URL('../translations', import.meta.url));

export interface InterfaceTextsOptions {
  /** The languages to bundle (every supported one unless told); the others show English. */
  languages?: readonly InterfaceLanguage[];
}

/**
 * Bundles the interface texts of translations/<language>/<namespace>.json as one JSON text per
 * language, namespaces as its top-level keys, with the plural families completed within their
 * language (`completePluralFamilies`). The module's default export maps each language with
 * texts to its JSON text: a string costs the page next to nothing to load, and a language is
 * parsed only when it is first read.
 */
export function interfaceTexts({ languages = SUPPORTED_LANGUAGES }: InterfaceTextsOptions = {}): Plugin {
  return {
    name: 'korvel-interface-texts',
    resolveId(id) {
      return id === INTERFACE_TEXTS_MODULE ? RESOLVED_ID : null;
    },
    load(id) {
      if (id !== RESOLVED_ID) return null;
      const texts: Partial<Record<InterfaceLanguage, string>> = {};
      for (const language of languages) {
        const namespaces: Record<string, unknown> = {};
        for (const namespace of TEXT_NAMESPACES) {
          const file = join(TRANSLATIONS, language, `${namespace}.json`);
          if (!existsSync(file)) continue;
          this.addWatchFile(file);
          namespaces[namespace] = completePluralFamilies(JSON.parse(readFileSync(file, 'utf8')), language);
        }
        if (Object.keys(namespaces).length > 0) texts[language] = JSON.stringify(namespaces);
      }
      return { code: `export default ${JSON.stringify(texts)};`, map: null };
    },
    // While developing, an edited text file reloads the page with the module built again.
    handleHotUpdate({ file, server }) {
      if (!textFileLocation(file)) return;
      const module = server.moduleGraph.getModuleById(RESOLVED_ID);
      if (!module) return;
      server.moduleGraph.invalidateModule(module);
      return [module];
    },
  };
}
