import { availableParallelism } from 'node:os';
import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { iconFontSubset } from './build/icon-font-subset';
import { interfaceTexts } from './build/interface-texts';
import { pageShape } from './build/page-shape';
import { splashFirstFrame } from './build/splash-first-frame';
import { woff2Only } from './build/woff2-only';

const root = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  root,
  base: '/',
  // Vite and Vitest keep their caches beside the installed packages, not in the source tree.
  cacheDir: fileURLToPath(new URL('../node_modules/.vite', import.meta.url)),
  plugins: [
    woff2Only(),
    iconFontSubset(),
    react(),
    tailwindcss(),
    pageShape(),
    splashFirstFrame(),
    interfaceTexts(),
  ],
  build: {
    outDir: fileURLToPath(new URL('../frontend-dist', import.meta.url)),
    emptyOutDir: true,
    assetsDir: 'assets',
    // The page is served from inside the executable; no source maps ship.
    sourcemap: false,
  },
  test: {
    root,
    exclude: ['**/node_modules/**'],
    // Logic tests (`.test.ts`) run in plain Node; building a DOM for each file costs more than most
    // of them take. Component tests (`.test.tsx`) get the DOM, and a logic test that needs one says
    // so on its first line: `// @vitest-environment happy-dom`. Tests that build the page, run
    // ESLint or load every screen (`.heavy.test.ts`) take as long as all the others together: they
    // are a project of their own, which `npm run test:quick` leaves out.
    projects: [
      {
        extends: true,
        test: {
          name: 'logic',
          environment: 'node',
          include: ['**/*.test.ts'],
          exclude: ['**/node_modules/**', '**/*.heavy.test.ts'],
        },
      },
      { extends: true, test: { name: 'dom', environment: 'happy-dom', include: ['**/*.test.tsx'] } },
      { extends: true, test: { name: 'heavy', environment: 'node', include: ['**/*.heavy.test.ts'] } },
    ],
    // A ceiling for a test that hangs, not a wait: tests wait on conditions, and a loaded
    // machine may take many times longer than an idle one to load a screen's modules.
    // One worker a core: Vitest's default keeps one core for itself, which on a two-core machine
    // runs the files one at a time while the main process, which only gathers results, idles.
    maxWorkers: availableParallelism(),
    testTimeout: 60_000,
    hookTimeout: 60_000,
    setupFiles: ['./test-setup.ts'],
  },
});
