import { afterEach, describe, expect, it } from 'vitest';
import { SUPPORTED_LANGUAGES } from './supported-languages';
import { InterfacePluralRules, ensurePluralRules, platformPluralRulesAreComplete } from './plural-rules';

const EnginePluralRules = Intl.PluralRules;
type RangeRules = { selectRange: (start: number, end: number) => string };

afterEach(() => {
  Object.defineProperty(Intl, 'PluralRules', {
    value: EnginePluralRules,
    writable: true,
    configurable: true,
  });
});

// The engine under test has complete CLDR data, so it is the reference for the stand-in.
const NUMBERS = [
  0, 1, 2, 3, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 1.5, 0.5, 1000, 1_000_000, 2_000_000, 1_000_001,
];

describe('the plural rules used where the engine lacks them', () => {
  it.each(SUPPORTED_LANGUAGES)('%s chooses the categories the engine chooses', (language) => {
    const engine = new EnginePluralRules(language);
    const standIn = new InterfacePluralRules(language);
    const choices = (rules: { select: (n: number) => string }) =>
      NUMBERS.map((n) => `${n}:${rules.select(n)}`);
    expect(choices(standIn)).toEqual(choices(engine));
    expect([...standIn.resolvedOptions().pluralCategories].sort()).toEqual(
      [...engine.resolvedOptions().pluralCategories].sort(),
    );
  });

  it.each([
    ['ru', 1, 3],
    ['ru', 1, 5],
    ['de', 0, 1],
    ['fr', 0, 1],
    ['en', 1, 2],
    ['it', 0, 1],
  ] as const)('%s range %i-%i matches the engine', (language, start, end) => {
    expect(new InterfacePluralRules(language).selectRange(start, end)).toBe(
      (new EnginePluralRules(language) as unknown as RangeRules).selectRange(start, end),
    );
  });
});

describe('installing the stand-in', () => {
  it.each([
    { engine: 'complete', value: EnginePluralRules, complete: true },
    { engine: 'missing', value: undefined, complete: false },
    {
      engine: 'without ranges',
      value: Object.assign(function PluralRules() {}, {
        prototype: { select: EnginePluralRules.prototype.select },
        supportedLocalesOf: EnginePluralRules.supportedLocalesOf,
      }),
      complete: false,
    },
    {
      engine: 'without Russian',
      value: Object.assign(function PluralRules() {}, {
        prototype: EnginePluralRules.prototype,
        supportedLocalesOf: (locales: string[]) => locales.filter((l) => l !== 'ru'),
      }),
      complete: false,
    },
  ])('an engine with rules $engine is complete: $complete', ({ value, complete }) => {
    Object.defineProperty(Intl, 'PluralRules', {
      value,
      writable: true,
      configurable: true,
    });
    ensurePluralRules();
    expect(
      platformPluralRulesAreComplete({
        PluralRules: value,
      } as unknown as typeof Intl),
    ).toBe(complete);
    expect((Intl.PluralRules as unknown) === InterfacePluralRules).toBe(!complete);
  });
});
