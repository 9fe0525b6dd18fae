// Where an interface-text file belongs: translations/<language>/<namespace>.json.
import {
  TEXT_NAMESPACES,
  isSupportedLanguage,
  type InterfaceLanguage,
  type TextNamespace,
} from './supported-languages';

/** One namespace's texts: nested groups whose leaves are strings. */
export interface TextResource {
  [key: string]: string | TextResource;
}

export interface TextFileLocation {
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
