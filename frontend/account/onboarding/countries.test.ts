import { describe, expect, it } from 'vitest';
import { COUNTRIES, findCountry, searchCountries } from './countries';

describe('countries', () => {
  it('lists 245 countries by code: the inhabited ISO codes and Kosovo', () => {
    expect(COUNTRIES).toHaveLength(245);
    const codes = COUNTRIES.map((country) => country.code);
    expect(codes).toEqual([...codes].sort());
    for (const code of ['AQ', 'BV', 'GS', 'HM', 'UM']) expect(findCountry(code)).toBeNull();
    expect(findCountry('xk')?.name).toBe('Kosovo');
    expect(findCountry('DE')?.flag).toBe('🇩🇪');
    expect(findCountry('')).toBeNull();
  });

  it.each([
    {
      query: 'ge',
      names: ['Germany', 'Georgia', 'Argentina', 'Algeria', 'Niger', 'Nigeria'],
    },
    {
      query: ' US ',
      names: ['United States', 'Austria', 'Australia', 'Belarus'],
    },
    { query: 'türk', names: ['Türkiye'] },
    { query: 'zz', names: [] },
  ])('searching "$query" finds $names first', ({ query, names }) => {
    expect(
      searchCountries(query)
        .slice(0, names.length || 1)
        .map((country) => country.name),
    ).toEqual(names);
  });

  it('an empty search gives every country', () => {
    expect(searchCountries('  ')).toHaveLength(245);
  });
});
