// Plural categories come from the web engine's CLDR plural rules. An engine without them
// (or without plural ranges, or without one of the probe languages) gets the cardinal
// rules of the interface languages installed in their place before the runtime starts.
import { SUPPORTED_LANGUAGES, type InterfaceLanguage } from './supported-languages';

type PluralCategory = Intl.LDMLPluralRule;

/** CLDR operands: n absolute value, i integer digits, v number of visible fraction digits. */
interface Operands {
  n: number;
  i: number;
  v: number;
}

interface CardinalRule {
  categories: readonly PluralCategory[];
  select: (o: Operands) => PluralCategory;
  /** Category of a range from the categories of its ends (CLDR plural ranges). */
  range: (start: PluralCategory, end: PluralCategory) => PluralCategory;
}

const alwaysOther = () => 'other' as const;
const endIfOne = (_start: PluralCategory, end: PluralCategory) => (end === 'one' ? 'one' : 'other');
const oneIfBothOne = (start: PluralCategory, end: PluralCategory) =>
  start === 'one' && end === 'one' ? 'one' : 'other';

const PROBE_LOCALES = ['en', 'es', 'ru', 'zh'];

/** Large round numbers (a million, two million...) take "many" in the Romance languages. */
const isMillionMultiple = (o: Operands) => o.v === 0 && o.i !== 0 && o.i % 1_000_000 === 0;

const isIntegerOne = (o: Operands) => o.i === 1 && o.v === 0;
const oneOrOther = (isOne: (o: Operands) => boolean, range: CardinalRule['range']): CardinalRule => ({
  categories: ['one', 'other'],
  select: (o) => (isOne(o) ? 'one' : 'other'),
  range,
});
const romance = (isOne: (o: Operands) => boolean, range: CardinalRule['range']): CardinalRule => ({
  categories: ['one', 'many', 'other'],
  select: (o) => (isOne(o) ? 'one' : isMillionMultiple(o) ? 'many' : 'other'),
  range,
});
const onlyOther: CardinalRule = { categories: ['other'], select: alwaysOther, range: alwaysOther };

const CARDINAL_RULES: Record<InterfaceLanguage, CardinalRule> = {
  en: oneOrOther(isIntegerOne, alwaysOther),
  de: oneOrOther(isIntegerOne, endIfOne),
  tr: oneOrOther((o) => o.n === 1, endIfOne),
  es: romance((o) => o.n === 1, alwaysOther),
  fr: romance((o) => o.i === 0 || o.i === 1, oneIfBothOne),
  it: romance(isIntegerOne, endIfOne),
  pt: romance((o) => o.i === 0 || o.i === 1, oneIfBothOne),
  ja: onlyOther,
  zh: onlyOther,
  ru: {
    categories: ['one', 'few', 'many', 'other'],
    range: (_start, end) => end,
    select: ({ i, v }) => {
      if (v !== 0) return 'other';
      const mod10 = i % 10;
      const mod100 = i % 100;
      if (mod10 === 1 && mod100 !== 11) return 'one';
      if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return 'few';
      return 'many';
    },
  },
};

function operandsOf(value: number): Operands {
  const n = Math.abs(value);
  const i = Math.trunc(n);
  if (Number.isInteger(n)) return { n, i, v: 0 };
  const fraction = String(n).split('.')[1] ?? '';
  return { n, i, v: fraction.replace(/e.*$/i, '').length };
}

function ruleLanguage(locale: string): InterfaceLanguage | undefined {
  const languagePart = locale.split(/[-_]/)[0]?.toLowerCase();
  return SUPPORTED_LANGUAGES.find((code) => code === languagePart);
}

function localeList(locales: string | readonly string[] | undefined): readonly string[] {
  if (locales === undefined) return [];
  return typeof locales === 'string' ? [locales] : locales;
}

/** Cardinal CLDR plural rules of the interface languages; other languages read as English. */
export class InterfacePluralRules {
  readonly #language: InterfaceLanguage;
  readonly #rule: CardinalRule;

  constructor(locales?: string | readonly string[], options?: Intl.PluralRulesOptions) {
    if (options?.type === 'ordinal') {
      throw new RangeError('ordinal plural rules are not available');
    }
    this.#language = localeList(locales).map(ruleLanguage).find(Boolean) ?? 'en';
    this.#rule = CARDINAL_RULES[this.#language];
  }

  static supportedLocalesOf(locales: string | readonly string[]): string[] {
    return localeList(locales).filter((locale) => ruleLanguage(locale) !== undefined);
  }

  select(value: number): PluralCategory {
    return this.#rule.select(operandsOf(Number(value)));
  }

  selectRange(start: number, end: number): PluralCategory {
    if (Number.isNaN(Number(start)) || Number.isNaN(Number(end))) {
      throw new RangeError('invalid plural range');
    }
    return this.#rule.range(this.select(start), this.select(end));
  }

  resolvedOptions() {
    return {
      locale: this.#language,
      type: 'cardinal' as const,
      pluralCategories: [...this.#rule.categories],
    };
  }
}

/** Whether the engine's plural rules are present, give ranges and know the probe languages. */
export function platformPluralRulesAreComplete(intl: typeof Intl | undefined = globalThis.Intl): boolean {
  const PluralRules = intl?.PluralRules;
  if (typeof PluralRules !== 'function') return false;
  if (typeof PluralRules.prototype.selectRange !== 'function') return false;
  try {
    const supported = PluralRules.supportedLocalesOf(PROBE_LOCALES).map((l) => l.split('-')[0]);
    return PROBE_LOCALES.every((locale) => supported.includes(locale));
  } catch {
    return false;
  }
}

/** Puts the interface's own plural rules in place when the engine's fall short. */
export function ensurePluralRules(): void {
  if (typeof Intl === 'undefined' || platformPluralRulesAreComplete()) return;
  Object.defineProperty(Intl, 'PluralRules', {
    value: InterfacePluralRules,
    writable: true,
    configurable: true,
  });
}
