// The front end as the build ships it (a whole build): its icon fonts and its start-up script.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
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

/** What the window fetches before its first screen may weigh, compressed as the program packs it. */
const START_UP_SCRIPT_BROTLI_BUDGET = 280_000;

/** The script the page starts with: the one its index.html loads or preloads. */
async function startUpScript(outDir: string): Promise<Buffer> {
  const page = await readFile(join(outDir, 'index.html'), 'utf8');
  const name = /<(?:script[^>]+src|link rel="modulepreload"[^>]+href)="\/?(assets\/[^"]+\.js)"/.exec(
    page,
  )?.[1];
  if (!name) throw new Error('no start-up script in index.html');
  return readFile(join(outDir, name));
}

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

  it('keeps its start-up script within its budget', async () => {
    const { outDir, own } = await builtFrontEnd();
    try {
      const script = await startUpScript(outDir);
      const packed = brotliCompressSync(script, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: script.length },
      });
      expect(packed.length).toBeLessThanOrEqual(START_UP_SCRIPT_BROTLI_BUDGET);
    } finally {
      if (own) await rm(outDir, { recursive: true, force: true });
    }
  });
});
