// Builds a small page of the tests' own from front-end modules, for browser tests that need
// a piece of the interface without the whole program around it.
import { build } from 'vite';
import react from '@vitejs/plugin-react';

/**
 * Bundles the page in `sourceDir` (its index.html and what that loads) into `outDir`.
 * `apiUrl` becomes the build-time service address of the bundled modules.
 */
export async function buildTestPage(sourceDir, outDir, { apiUrl } = {}) {
  await build({
    root: sourceDir,
    configFile: false,
    logLevel: 'error',
    plugins: [react()],
    define: apiUrl ? { 'import.meta.env.VITE_API_URL': JSON.stringify(apiUrl) } : {},
    build: { outDir, emptyOutDir: true, minify: false },
  });
}
