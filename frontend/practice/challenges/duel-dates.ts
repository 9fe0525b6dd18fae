// Dates of duels and sessions in the interface language.

function format(iso: string, locale: string, options: Intl.DateTimeFormatOptions): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  try {
    return new Intl.DateTimeFormat(locale, options).format(date);
  } catch {
    return new Intl.DateTimeFormat('en', options).format(date);
  }
}

/** Two-digit day and two-digit month ("13/12"). */
export const dayAndMonth = (iso: string, locale: string) =>
  format(iso, locale, { day: '2-digit', month: '2-digit' });

/** Two-digit day and short month ("13 Dec"). */
export const dayAndShortMonth = (iso: string, locale: string) =>
  format(iso, locale, { day: '2-digit', month: 'short' });
