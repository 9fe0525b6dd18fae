// The icon fonts as the build ships them: a whole build of the front end.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { describe, expect, it } from 'vitest';

const require = createRequire(import.meta.url);
const iconPackage = (file: string) => readFileSync(require.resolve(`@fortawesome/fontawesome-free/${file}`));

// The test run (scripts/test) builds the front end before any layer and names that build here;
// run alone, the test makes a build of its own.
async function builtFrontEnd(): Promise<{ outDir: string; own: boolean }> {
  const built = process.env.KORVEL_BUILT_FRONTEND;
  if (built) return { outDir: built, own: false };
  const outDir = await mkdtemp(join(tmpdir(), 'korvel-icon-build-'));
  await build({
    configFile: fileURLToPath(new URL('../vite.config.ts', import.meta.url)),
    logLevel: 'silent',
    build: { outDir },
  });
  return { outDir, own: true };
}

/**
 * A built font's name without its content hash: eight letters of URL-safe base64, which may hold
 * a dash too ("fa-brands-400--2I15lOv.woff2" is "fa-brands-400").
 */
const fontName = (file: string) => file.replace(/-[\w-]{8}\.woff2$/, '');

describe('the built front end', () => {
  it('ships the cut fonts under names of their own content, named by the stylesheets', async () => {
    const { outDir, own } = await builtFrontEnd();
    try {
      const assets = join(outDir, 'assets');
      const files = await readdir(assets);
      const fonts = files.filter((file) => file.endsWith('.woff2'));
      expect(fonts.map(fontName).sort()).toEqual(['fa-brands-400', 'fa-solid-900']);
      const css = (
        await Promise.all(
          files.filter((file) => file.endsWith('.css')).map((file) => readFile(join(assets, file), 'utf8')),
        )
      ).join('\n');
      for (const font of fonts) {
        const bytes = await readFile(join(assets, font));
        expect(font).toContain(createHash('sha256').update(bytes).digest('base64url').slice(0, 8));
        expect(bytes.length).toBeLessThan(iconPackage(`webfonts/${fontName(font)}.woff2`).length / 4);
        expect(css).toContain(`/assets/${font}`);
      }
      // An icon of the code keeps its rule; one nobody uses loses it.
      expect(css).toMatch(/\.fa-chevron-down\{/);
      expect(css).not.toMatch(/\.fa-dragon\{/);
    } finally {
      if (own) await rm(outDir, { recursive: true, force: true });
    }
  });
});
