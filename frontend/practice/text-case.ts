// Case changes in the interface language, falling back to the platform's rules for a locale it
// does not know.

export function upperCase(text: string, locale?: string): string {
  try {
    return text.toLocaleUpperCase(locale);
  } catch {
    return text.toUpperCase();
  }
}

/** The first character upper-cased in the locale. */
export function capitalise(text: string, locale?: string): string {
  const [first = '', ...rest] = Array.from(text);
  return upperCase(first, locale) + rest.join('');
}
