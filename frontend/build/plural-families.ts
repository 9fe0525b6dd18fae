import type { Plugin } from 'vite';
import { completePluralFamilies } from '../foundation/i18n/plural-fallbacks';
import { textFileLocation } from '../foundation/i18n/text-file-location';

/**
 * Completes the plural families of every interface-text file as it is bundled (see
 * `completePluralFamilies`), before the texts become JSON strings in the bundle.
 */
export function pluralFamilies(): Plugin {
  return {
    name: 'korvel-plural-families',
    enforce: 'pre',
    transform(code, id) {
      const location = textFileLocation(id.split('?')[0] ?? id);
      if (!location) return null;
      return { code: JSON.stringify(completePluralFamilies(JSON.parse(code), location.language)), map: null };
    },
  };
}
