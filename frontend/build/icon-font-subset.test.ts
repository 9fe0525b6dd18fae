import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';
import { iconGlyphs, iconsUsedIn, stylesheetClasses, subsetFont } from './icon-font-subset';

const require = createRequire(import.meta.url);
const iconPackage = (file: string) => readFileSync(require.resolve(`@fortawesome/fontawesome-free/${file}`));
const stylesheets = {
  'fontawesome.min.css': iconPackage('css/fontawesome.min.css').toString(),
  'brands.min.css': iconPackage('css/brands.min.css').toString(),
};
const glyphs = iconGlyphs(stylesheets);
const classes = stylesheetClasses(stylesheets);

describe('iconGlyphs', () => {
  it.each([
    ['house', 'fa-solid-900.woff2', 0xf015],
    ['home', 'fa-solid-900.woff2', 0xf015],
    ['0', 'fa-solid-900.woff2', 0x30],
    ['google', 'fa-brands-400.woff2', 0xf1a0],
  ])('reads %s from the stylesheets', (name, font, codepoint) => {
    expect(glyphs.get(name)).toEqual({ font, codepoint });
  });
});

describe('iconsUsedIn', () => {
  const used = (source: string, fileName = 'screen.tsx') => iconsUsedIn(fileName, source, glyphs, classes);

  it.each([
    ['a class among other classes', `<i className="fa-solid fa-bell fa-fw" />`, ['bell']],
    [
      'a name handed on through a table',
      `const tiles = [{ icon: 'gear' }, { icon: "bell" }];`,
      ['gear', 'bell'],
    ],
    [
      'a name chosen in an expression',
      `<Icon name={open ? 'chevron-up' : \`xmark\`} />`,
      ['chevron-up', 'xmark'],
    ],
    [
      'a class completed inside a template',
      `const up = 'up'; <i className={\`fa-solid fa-chevron-\${open ? up : 'down'}\`} />`,
      ['chevron-up', 'chevron-down'],
    ],
    [
      'a name completed inside a template',
      `const way = 'left'; <Icon name={\`arrow-\${way}\`} />`,
      ['arrow-left'],
    ],
    ['a brand icon', `{ alias: 'google', icon: 'fa-google' }`, ['google']],
    ['module names and prose', `import React from 'react';\nconst text = 'a bell rings';`, []],
  ])('finds %s', (_case, source, names) => {
    expect([...used(source).names].sort()).toEqual([...names].sort());
  });

  it('reports a class no stylesheet defines, and only that', () => {
    const source = `<i className="fa-solid fa-spin fa-chevron-rigth" lang="fa-IR" />; \`fa-\${name}\``;
    expect(used(source).unknown).toEqual(['screen.tsx: fa-chevron-rigth']);
  });
});

describe('subsetFont', () => {
  const solid = iconPackage('webfonts/fa-solid-900.woff2');

  it('keeps a small font with the glyphs asked for', async () => {
    const subset = await subsetFont(solid, [0xf015, 0xf0f3]);
    expect(subset.subarray(0, 4).toString('latin1')).toBe('wOF2');
    expect(subset.length).toBeLessThan(solid.length / 20);
  });

  it('fails on a character the font does not have', async () => {
    await expect(subsetFont(solid, [0xf015, 0xf1a0])).rejects.toThrow(/MissingUnicodes.*U\+F1A0/);
  });
});
