// Builds a small page of the tests' own from front-end modules, for browser tests that need
// a piece of the interface without the whole program around it. A page's folder holds only its
// script, page.ts or page.tsx; the HTML around it is the same for every page and made here.
import { existsSync } from 'node:fs';
import { basename, join } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import { interfaceTextsPlugin } from '../../support/interface-texts-plugin.mjs';

const pageHtml = (title, script) => `<!doctype html>
<html lang="en">
  <head>
    <meta charset="utf-8" />
    <title>${title}</title>
  </head>
  <body>
    <div id="root"></div>
    <script type="module" src="./${script}"></script>
  </body>
</html>
`;

/**
 * Bundles the page in `sourceDir` (its page.ts or page.tsx and what that loads) into `outDir`.
 * `apiUrl` and `authIssuer` become the build-time service and identity-server addresses of the
 * bundled modules.
 */
export async function buildTestPage(sourceDir, outDir, { apiUrl, authIssuer } = {}) {
  const script = ['page.tsx', 'page.ts'].find((name) => existsSync(join(sourceDir, name)));
  if (!script) throw new Error(`${sourceDir} has no page.ts or page.tsx`);
  // The page's HTML exists only for the build: Vite takes it as the entry, as if it were a file.
  const html = join(sourceDir, 'index.html');
  const define = {};
  if (apiUrl) define['import.meta.env.VITE_API_URL'] = JSON.stringify(apiUrl);
  if (authIssuer) define['import.meta.env.VITE_AUTH_ISSUER'] = JSON.stringify(authIssuer);
  await build({
    root: sourceDir,
    configFile: false,
    logLevel: 'error',
    plugins: [
      react(),
      await interfaceTextsPlugin(),
      {
        name: 'test-page-html',
        resolveId: (id) => (id === html ? id : null),
        load: (id) => (id === html ? pageHtml(basename(sourceDir), script) : null),
      },
    ],
    define,
    build: { outDir, emptyOutDir: true, minify: false, rollupOptions: { input: html } },
  });
}
