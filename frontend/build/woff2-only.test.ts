import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';
import { woff2Only } from './woff2-only';

const require = createRequire(import.meta.url);

function transform(code: string, id: string): string | null {
  const hook = woff2Only().transform as (code: string, id: string) => { code: string } | null;
  return hook.call({} as never, code, id)?.code ?? null;
}

describe('woff2Only', () => {
  it.each(['solid.min.css', 'solid.css', 'brands.min.css', 'brands.css'])(
    'leaves only the WOFF2 source in the shipped %s',
    (file) => {
      const id = require.resolve(`@fortawesome/fontawesome-free/css/${file}`);
      const css = transform(readFileSync(id, 'utf8'), id)!;
      expect(css).toMatch(/url\(["']?\.\.\/webfonts\/fa-[a-z]+-\d+\.woff2["']?\) format\(["']woff2["']\)/);
      expect(css).not.toContain('.ttf');
      expect(css).not.toContain('truetype');
    },
  );

  it('leaves other stylesheets alone', () => {
    const css = '@font-face{src:url(a.woff2) format("woff2"),url(a.ttf) format("truetype")}';
    expect(transform(css, '/repo/frontend/foundation/styles.css')).toBeNull();
  });
});
