// A page of engraved labels timed in the desktop web view under Xvfb.
//
// With the test build of korvel-desktop present (build-test/host/korvel-desktop), the labels
// are drawn inside the program's own main window: its page loads the gallery's bench module
// from a loopback server and reports the figures. Without it, a bare WebKitGTK 4.1 view
// (webview.py) with the host's settings stands in. Results go to results.json beside this file.
//   bench/design-labels/run [labels=300] [runs=5]
import { execFile, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { build } from 'vite';
import { executable, startDesktop } from '../../e2e/desktop/harness.mjs';
import { writeFigures } from '../support.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const here = fileURLToPath(new URL('.', import.meta.url));
const labels = Number(process.argv[2] ?? 300);
const runs = Number(process.argv[3] ?? 5);

const outDir = mkdtempSync(join(tmpdir(), 'korvel-label-bench-'));
await build({
  configFile: `${root}/frontend/vite.config.ts`,
  logLevel: 'error',
  build: {
    outDir,
    emptyOutDir: true,
    rollupOptions: { input: `${root}/frontend/design-gallery/index.html` },
  },
});
const galleryHtml = readFileSync(join(outDir, 'design-gallery/index.html'), 'utf8');
// The entry script: a plain script tag, or the module the page's first-frame loader imports.
const scriptPath = (galleryHtml.match(/<script[^>]+src="([^"]+)"/) ??
  galleryHtml.match(/import\("([^"]+)"\)/))[1];
const stylePaths = [...galleryHtml.matchAll(/<link[^>]+rel="stylesheet"[^>]+href="([^"]+)"/g)].map(
  (m) => m[1],
);

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(outDir, path);
  if (!file.startsWith(outDir) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  // The program's page (another origin) loads these as modules and stylesheets.
  response.writeHead(200, {
    'content-type': types[extname(file)] ?? 'application/octet-stream',
    'access-control-allow-origin': '*',
  });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

/** The figures of one run inside the program's main window. */
async function runInProgram() {
  const cleanups = [];
  const t = { after: (fn) => cleanups.push(fn) };
  try {
    const desktop = await startDesktop(t);
    const program = desktop.launch({
      script: `
        // Only the main window's page; the capture panel (if it comes up) stays as it is.
        if (window.location.protocol !== 'korvel-app:' || window.location.href.includes('capture')) return;
        await new Promise((resolve) => setTimeout(resolve, 500));
        document.body.replaceChildren(Object.assign(document.createElement('div'), { id: 'root' }));
        for (const href of ${JSON.stringify(stylePaths)}) {
          document.head.append(Object.assign(document.createElement('link'), { rel: 'stylesheet', href: '${base}' + href }));
        }
        window.galleryQuery = '?bench=${labels}';
        await import('${base}${scriptPath}');
        while (!window.labelBenchResult) await new Promise((resolve) => setTimeout(resolve, 50));
        report(window.labelBenchResult);`,
    });
    const [result] = await program.reports(1, { timeout: 60000 });
    if (result?.scriptError) throw new Error(result.scriptError);
    return result;
  } finally {
    for (const fn of cleanups.reverse()) await fn();
  }
}

/** The figures of one run in a bare web view with the host's settings. */
async function runInBareView() {
  const { startXvfbForBench } = await import('./xvfb.mjs');
  const xvfb = await startXvfbForBench();
  try {
    const { stdout } = await promisify(execFile)(
      '/usr/bin/python3',
      [join(here, 'webview.py'), `${base}/design-gallery/index.html?bench=${labels}`],
      {
        env: { ...process.env, DISPLAY: xvfb.display, WEBKIT_DISABLE_DMABUF_RENDERER: '1' },
        timeout: 90_000,
      },
    );
    const result = JSON.parse(stdout.trim().split('\n').pop());
    if (result.error) throw new Error(result.error);
    return result;
  } finally {
    xvfb.stop();
  }
}

const inProgram = existsSync(executable);
const results = [];
try {
  for (let run = 0; run < runs; run += 1)
    results.push(inProgram ? await runInProgram() : await runInBareView());
} finally {
  server.close();
  rmSync(outDir, { recursive: true, force: true });
}

const median = (key) => {
  const sorted = results.map((r) => r[key]).sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const summary = {
  labels,
  runs,
  where: inProgram ? 'korvel-desktop (test build), main window' : 'bare WebKitGTK view',
  engine: execFileSync('pkg-config', ['--modversion', 'webkit2gtk-4.1'], { encoding: 'utf8' }).trim(),
  medianRenderMs: median('renderMs'),
  medianPaintedMs: median('paintedMs'),
  medianFirstFrameMs: median('firstFrameMs'),
  worstIdleFrameMs: Math.max(...results.map((r) => r.longestIdleFrameMs)),
  results,
};
await writeFigures(join(here, 'results.json'), `${JSON.stringify(summary, null, 2)}\n`);
console.log(JSON.stringify(summary, null, 2));
