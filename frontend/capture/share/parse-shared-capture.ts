// A text shared into the program often carries the address of the page it came from.

export interface SharedCapture {
  text: string;
  /** The last web address of the text, when words remain beside the addresses. */
  sourceUrl?: string;
}

const WEB_ADDRESS = /https?:\/\/\S*/giu;
const QUOTE_PAIRS: readonly [string, string][] = [
  ['"', '"'],
  ['\u201c', '\u201d'],
  ['\u2018', '\u2019'],
  ["'", "'"],
];

function unquote(text: string): string {
  if (text.length < 2) return text;
  for (const [open, close] of QUOTE_PAIRS) {
    if (text.startsWith(open) && text.endsWith(close)) return text.slice(open.length, -close.length).trim();
  }
  return text;
}

/** Separates a shared text from the web addresses in it. */
export function parseSharedCapture(shared: string): SharedCapture {
  const trimmed = shared.trim();
  const addresses = trimmed.match(WEB_ADDRESS) ?? [];
  if (addresses.length === 0) return { text: unquote(trimmed) };
  const rest = unquote(trimmed.replace(WEB_ADDRESS, ' ').replace(/\s+/gu, ' ').trim());
  if (!rest) return { text: trimmed };
  return { text: rest, sourceUrl: addresses[addresses.length - 1] };
}
