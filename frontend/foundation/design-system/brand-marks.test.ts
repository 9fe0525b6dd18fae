// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import {
  BRAND_MARKS,
  BrandMarkKey,
  buildBrandMarkSvg,
  measureBrandGlyphBaselineY,
  resolveBrandMark,
} from './brand-marks';

const parse = (svg: string) => new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;

const build = (key: BrandMarkKey, extra: Partial<Parameters<typeof buildBrandMarkSvg>[0]> = {}) =>
  parse(
    buildBrandMarkSvg({
      variant: BRAND_MARKS[key],
      size: 64,
      fontFamily: 'Courier New',
      ...extra,
    }),
  );

describe('brand mark geometry', () => {
  it('puts the letter of a 64 px mark on its baseline at the scaled size', () => {
    const svg = build(BrandMarkKey.Ink);
    const letter = [...svg.querySelectorAll('text')].find((t) => !t.hasAttribute('opacity'))!;
    expect(letter.getAttribute('y')).toBe('36.23');
    expect(letter.getAttribute('font-size')).toBe('29.44');
    expect(measureBrandGlyphBaselineY(100)).toBeCloseTo(56.61, 6);
    expect(svg.querySelector('filter')!.id).toBe('mill-64');
  });

  it('writes numbers with at most three decimals and no trailing zeros', () => {
    const text = buildBrandMarkSvg({
      variant: BRAND_MARKS.ink,
      size: 37,
      fontFamily: 'Courier New',
      cornerRadius: 8.2880001,
    });
    for (const value of text.match(/="-?\d+\.\d+"/g) ?? []) expect(value).toMatch(/^="-?\d+\.\d{1,3}"$/);
    expect(text).toContain('rx="8.288"');
    expect(text).not.toMatch(/\.\d*0"/);
  });

  it.each([
    { name: 'the full mark', opts: {}, ground: true, disc: true, lips: 3 },
    {
      name: 'a disc on a transparent tile',
      opts: { withGround: false, withDisc: true },
      ground: false,
      disc: true,
      lips: 3,
    },
    {
      name: 'no lips at all',
      opts: { withLip: false },
      ground: true,
      disc: true,
      lips: 0,
    },
    {
      name: 'the glyph alone',
      opts: { withGround: false },
      ground: false,
      disc: false,
      lips: 2,
    },
  ])('draws $name', ({ opts, ground, disc, lips }) => {
    const svg = build(BrandMarkKey.Crimson, opts);
    const rects = [...svg.querySelectorAll('rect')];
    expect(rects.some((r) => r.getAttribute('fill') === '#923430' && r.getAttribute('width') === '64')).toBe(
      ground,
    );
    expect(svg.querySelector('circle[filter]') !== null).toBe(disc);
    const lipParts =
      svg.querySelectorAll('[opacity="0.4"]').length + svg.querySelectorAll('circle:not([filter])').length;
    expect(lipParts).toBe(lips);
  });

  it('draws split marks as two clipped halves meeting at the centre, never with a disc', () => {
    const svg = build(BrandMarkKey.SplitCrimsonIndigo, { withDisc: true });
    expect(svg.querySelector('circle')).toBeNull();
    expect(svg.querySelector('filter')).toBeNull();
    expect(svg.querySelector('g')!.getAttribute('transform')).toBe('translate(-9.6 -9.6) scale(1.3)');
    const [left, right] = [...svg.querySelectorAll('clipPath rect')];
    expect([left!.getAttribute('x'), left!.getAttribute('width')]).toEqual(['0', '32']);
    expect([right!.getAttribute('x'), right!.getAttribute('width')]).toEqual(['32', '32']);
    const fills = [...svg.querySelectorAll('text:not([opacity])')].map((t) => [
      t.getAttribute('fill'),
      t.getAttribute('clip-path'),
    ]);
    expect(fills).toEqual([
      ['#923430', 'url(#split-l-64)'],
      ['#3C4360', 'url(#split-r-64)'],
    ]);
  });

  it('gives each drawn instance its own ids when asked', () => {
    const a = build(BrandMarkKey.Ink, { idSuffix: 'a' });
    const b = build(BrandMarkKey.Ink, { idSuffix: 'b' });
    expect(a.querySelector('filter')!.id).not.toBe(b.querySelector('filter')!.id);
    expect(a.querySelector('circle[filter]')!.getAttribute('filter')).toBe(
      `url(#${a.querySelector('filter')!.id})`,
    );
  });

  it('keeps a hostile font family inside its attribute', () => {
    const svg = build(BrandMarkKey.Ink, { fontFamily: `Evil" onload="x` });
    expect(svg.querySelector('text')!.getAttribute('font-family')).toBe(`Evil" onload="x`);
    expect(svg.querySelector('text')!.hasAttribute('onload')).toBe(false);
  });

  // Keys stored by a later version, and names that exist on every object, fall back to ink.
  it.each([
    ['paper', 'paper'],
    ['split-ink-crimson', 'split-ink-crimson'],
    ['split-ink-gold', 'ink'],
    ['', 'ink'],
    ['constructor', 'ink'],
  ])('resolves %j to the %s variant', (key, expected) => {
    expect(resolveBrandMark(key).key).toBe(expected);
  });
});
