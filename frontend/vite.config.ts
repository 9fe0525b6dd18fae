import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { pageShape } from './build/page-shape';
import { pluralFamilies } from './build/plural-families';
import { woff2Only } from './build/woff2-only';

const root = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  root,
  base: '/',
  // Vite and Vitest keep their caches beside the installed packages, not in the source tree.
  cacheDir: fileURLToPath(new URL('../node_modules/.vite', import.meta.url)),
  plugins: [woff2Only(), react(), tailwindcss(), pageShape(), pluralFamilies()],
  // The interface texts of every language are in the start-up bundle: as JSON strings parsed
  // once they cost the page far less to load than the same texts as object literals.
  json: { stringify: true, namedExports: false },
  build: {
    outDir: fileURLToPath(new URL('../frontend-dist', import.meta.url)),
    emptyOutDir: true,
    assetsDir: 'assets',
    // The page is served from inside the executable; no source maps ship.
    sourcemap: false,
  },
  test: {
    root,
    environment: 'happy-dom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['**/node_modules/**'],
    // A ceiling for a test that hangs, not a wait: tests wait on conditions, and a loaded
    // machine may take many times longer than an idle one to load a screen's modules.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    setupFiles: ['./test-setup.ts'],
  },
});
