// A page of engraved labels in the desktop web view under Xvfb: builds the gallery page,
// serves it on loopback, opens it in WebKitGTK several times and reports the figures.
//   bench/design-labels/run [labels=300] [runs=5]
import { execFile, execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { build } from 'vite';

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

const types = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
};
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(
    /^(\.\.[/\\])+/,
    '',
  );
  const file = join(outDir, path);
  if (!file.startsWith(outDir) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {
    'content-type': types[extname(file)] ?? 'application/octet-stream',
  });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/design-gallery/index.html?bench=${labels}`;

/** A private X server; its display number comes back through -displayfd. */
async function startXvfb() {
  const xvfb = spawn(
    'Xvfb',
    ['-displayfd', '3', '-noreset', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
    {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    },
  );
  const display = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.on('exit', () => reject(new Error('Xvfb ended before it gave a display')));
  });
  return { display, stop: () => xvfb.kill('SIGTERM') };
}

const xvfb = await startXvfb();
const results = [];
try {
  for (let run = 0; run < runs; run += 1) {
    // Asynchronously: the page is served from this very process.
    const { stdout } = await promisify(execFile)('/usr/bin/python3', [join(here, 'webview.py'), url], {
      env: {
        ...process.env,
        DISPLAY: xvfb.display,
        WEBKIT_DISABLE_DMABUF_RENDERER: '1',
      },
      timeout: 90_000,
    });
    const result = JSON.parse(stdout.trim().split('\n').pop());
    if (result.error) throw new Error(result.error);
    results.push(result);
  }
} finally {
  xvfb.stop();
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
  engine: execFileSync('pkg-config', ['--modversion', 'webkit2gtk-4.1'], {
    encoding: 'utf8',
  }).trim(),
  medianRenderMs: median('renderMs'),
  medianFirstFrameMs: median('firstFrameMs'),
  medianSinceNavigationMs: median('sinceNavigationMs'),
  medianPaintedMs: median('paintedMs'),
  worstIdleFrameMs: Math.max(...results.map((r) => r.longestIdleFrameMs)),
  results,
};
writeFileSync(join(here, 'results.json'), `${JSON.stringify(summary, null, 2)}\n`);
console.log(JSON.stringify(summary, null, 2));
