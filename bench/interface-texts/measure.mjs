// What handing every interface language to the page at start costs: the bytes of the start-up
// script (raw, brotli, gzip) and, for fresh windows of each build, in headless Chromium:
//   scriptMs      loading, compiling and running the start-up script's top level on a blank
//                 page (where the texts arrive), wall clock
//   scriptCpuMs   the page's main-thread CPU time over the same
//   paintMs       the sign-in page's first contentful paint, from the navigation's start
//   headingMs     the start of the frame that first shows the sign-in heading
//   cpuMs         the page's main-thread CPU time until then
// or, with --webkit, in WebKitGTK (the program's web engine: its MiniBrowser driven through
// WebKitWebDriver on a private Xvfb screen, a new browser process for every start):
//   paintMs       the sign-in page's first contentful paint
//   headingMs     when the sign-in heading is first found in the page (looked for every 5 ms)
//   cpuMs         the CPU time of the web process's main thread until both are known
//
//   node bench/interface-texts/measure.mjs [--webkit] runs built-front-end...
//
// The first build is the baseline. Builds take turns within each round, in an order that
// rotates from round to round, so that a busy moment of the machine falls on all of them
// alike; the first round warms up and is not counted. Besides each build's medians it prints,
// per figure, the median of the round-by-round differences from the baseline with their
// middle half (25th to 75th percentile).
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launchBrowser, startStaticServer } from '../../e2e/browser/support/browser-harness.mjs';
import { startWebKit } from './webkit.mjs';

const args = process.argv.slice(2);
const webkit = args[0] === '--webkit';
if (webkit) args.shift();
const runs = Number(args[0]);
const builds = args.slice(1).map((dir) => resolve(dir));
if (!(runs > 0) || builds.length === 0) {
  console.error('usage: measure.mjs [--webkit] runs built-front-end...');
  process.exit(2);
}

/** The path of the script the page starts with: the one its index.html loads or preloads. */
async function startScriptPath(dist) {
  const page = await readFile(join(dist, 'index.html'), 'utf8');
  const name = /<(?:script[^>]+src|link rel="modulepreload"[^>]+href)="\/?(assets\/[^"]+\.js)"/.exec(page)?.[1];
  if (!name) throw new Error(`no start-up script in ${dist}/index.html`);
  return name;
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at);
  return sorted[low] + (sorted[Math.ceil(at)] - sorted[low]) * (at - low);
}

/** The page's main-thread CPU time so far, in ms. */
async function threadCpuMs(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'ThreadTime').value * 1000;
}

/** Notes, in the page, the start of the first frame that shows the sign-in heading. */
function watchForHeading() {
  new MutationObserver((_, observer) => {
    const heading = [...document.querySelectorAll('h1, h2, [role=heading]')].find(
      (element) => element.textContent.trim() === 'Sign in',
    );
    if (!heading) return;
    observer.disconnect();
    requestAnimationFrame((frameStart) => {
      window.benchHeadingFrame = frameStart;
    });
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

/** The first contentful paint's time, which Chromium may report a while after the paint. */
function firstContentfulPaint() {
  return new Promise((resolve) => {
    new PerformanceObserver((list, observer) => {
      const paint = list.getEntriesByName('first-contentful-paint')[0];
      if (!paint) return;
      observer.disconnect();
      resolve(paint.startTime);
    }).observe({ type: 'paint', buffered: true });
    // Not reported at all: the figure is left out.
    setTimeout(() => resolve(NaN), 10_000);
  });
}

/** One fresh window on `server`: the start-up script on a blank page, then the sign-in page. */
async function oneChromiumStart(browser, server, scriptPath) {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  try {
    await context.route('**/bench-blank', (route) =>
      route.fulfill({
        contentType: 'text/html',
        body: '<!doctype html><title>blank</title><div id="root"></div>',
      }),
    );
    const blank = await context.newPage();
    const blankCdp = await context.newCDPSession(blank);
    await blankCdp.send('Performance.enable');
    await blank.goto(`${server.url}/bench-blank`);
    const cpuBefore = await threadCpuMs(blankCdp);
    const scriptMs = await blank.evaluate(async (src) => {
      const start = performance.now();
      await import(src);
      return performance.now() - start;
    }, `${server.url}/${scriptPath}`);
    const scriptCpuMs = (await threadCpuMs(blankCdp)) - cpuBefore;
    await blank.close();

    const page = await context.newPage();
    await page.addInitScript(watchForHeading);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(`${server.url}/login`);
    await page.waitForFunction(() => window.benchHeadingFrame !== undefined);
    const cpuMs = await threadCpuMs(cdp);
    const headingMs = await page.evaluate(() => window.benchHeadingFrame);
    const paintMs = await page.evaluate(firstContentfulPaint);
    return { scriptMs, scriptCpuMs, paintMs, headingMs, cpuMs };
  } finally {
    await context.close();
  }
}

async function chromium() {
  const browser = await launchBrowser();
  return {
    figures: ['scriptMs', 'scriptCpuMs', 'paintMs', 'headingMs', 'cpuMs'],
    oneStart: (server, scriptPath) => oneChromiumStart(browser, server, scriptPath),
    close: () => browser.close(),
  };
}

const engine = webkit ? await startWebKit() : await chromium();
const measured = [];
try {
  for (const dist of builds) {
    const scriptPath = await startScriptPath(dist);
    const script = await readFile(join(dist, scriptPath));
    measured.push({ dist, scriptPath, script, server: await startStaticServer(dist), starts: [] });
  }
  for (let round = 0; round <= runs; round += 1) {
    for (let turn = 0; turn < measured.length; turn += 1) {
      const build = measured[(round + turn) % measured.length];
      const start = await engine.oneStart(build.server, build.scriptPath);
      if (round > 0) build.starts.push(start);
    }
  }
  const [baseline] = measured;
  for (const { dist, script, starts } of measured) {
    const result = {
      build: dist,
      startScriptBytes: script.length,
      startScriptBrotli: brotliCompressSync(script, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
      startScriptGzip: gzipSync(script, { level: 9 }).length,
      runs,
    };
    for (const figure of engine.figures) {
      const values = starts.map((start) => start[figure]);
      result[figure] = Math.round(quantile(values, 0.5));
      if (starts === baseline.starts) continue;
      const differences = starts.map((start, round) => start[figure] - baseline.starts[round][figure]);
      result[`${figure}Added`] = [0.5, 0.25, 0.75].map((q) => Math.round(quantile(differences, q)));
    }
    console.log(JSON.stringify(result));
  }
} finally {
  for (const { server } of measured) await server.close();
  await engine.close();
}
