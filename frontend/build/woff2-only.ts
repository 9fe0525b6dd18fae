import type { Plugin } from 'vite';

export const ICON_STYLESHEET = /[\\/]@fortawesome[\\/]fontawesome-free[\\/]css[\\/][^\\/?]+\.css(\?.*)?$/;
const TRUETYPE_SOURCE = /,\s*url\(\s*["']?[^)"']+\.ttf["']?\s*\)\s*format\(\s*["']truetype["']\s*\)/g;

/**
 * Keeps the icon font in WOFF2 only: its stylesheets list a TrueType copy after the WOFF2 one,
 * which the web engine never asks for (it takes the first source it can read), yet the build
 * would embed it in the program. The TrueType sources are dropped before the stylesheet's
 * addresses are resolved, so the files are never emitted.
 */
export function woff2Only(): Plugin {
  return {
    name: 'korvel-woff2-only',
    enforce: 'pre',
    transform(code, id) {
      if (!ICON_STYLESHEET.test(id)) return null;
      return { code: code.replace(TRUETYPE_SOURCE, ''), map: null };
    },
  };
}
