// What handing every interface language to the page at start costs: the bytes of the start-up
// script (raw, brotli, gzip) and, in headless Chromium, medians over fresh windows of
//   scriptMs         loading, compiling and running the start-up script's top level, on a
//                    blank page (where the texts are built: object literals or JSON.parse)
//   firstPaintMs     the sign-in page's first contentful paint
//   signInHeadingMs  the time until the sign-in heading is on screen
//
//   node bench/interface-texts/measure.mjs [runs] [built-front-end...]
//
// Without folders it measures the built front end (frontend-dist). Give two builds, one
// without the translated texts and one with, to compare them.
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launchBrowser, startStaticServer } from '../../e2e/browser/support/browser-harness.mjs';

const runs = Number(process.argv[2] ?? 15);
const builds = process.argv.slice(3).map((dir) => resolve(dir));
if (builds.length === 0) builds.push(resolve('frontend-dist'));

/** The path of the script the page loads first: the one its index.html names. */
async function startScriptPath(dist) {
  const page = await readFile(join(dist, 'index.html'), 'utf8');
  const name = /<script[^>]+src="\/?(assets\/[^"]+\.js)"/.exec(page)?.[1];
  if (!name) throw new Error(`no start-up script in ${dist}/index.html`);
  return name;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

/** One fresh window on `server`: the start-up script on a blank page, then the sign-in page. */
async function oneStart(browser, server, scriptPath) {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  try {
    await context.route('**/bench-blank', (route) =>
      route.fulfill({
        contentType: 'text/html',
        body: '<!doctype html><title>blank</title><div id="root"></div>',
      }),
    );
    const blank = await context.newPage();
    await blank.goto(`${server.url}/bench-blank`);
    const scriptMs = await blank.evaluate(async (src) => {
      const start = performance.now();
      await import(src);
      return performance.now() - start;
    }, `${server.url}/${scriptPath}`);
    await blank.close();
    const page = await context.newPage();
    await page.goto(`${server.url}/login`);
    await page.getByRole('heading', { name: 'Sign in' }).waitFor();
    const [firstPaintMs, signInHeadingMs] = await page.evaluate(() => [
      performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
      performance.now(),
    ]);
    return { scriptMs, firstPaintMs, signInHeadingMs };
  } finally {
    await context.close();
  }
}

const browser = await launchBrowser();
const measured = [];
try {
  for (const dist of builds) {
    const scriptPath = await startScriptPath(dist);
    const script = await readFile(join(dist, scriptPath));
    measured.push({ dist, scriptPath, script, server: await startStaticServer(dist), starts: [] });
  }
  // The builds take turns, so that a busy moment of the machine falls on all of them alike;
  // the first round warms the browser's own caches and is not counted.
  for (let round = 0; round <= runs; round += 1) {
    for (const build of measured) {
      const start = await oneStart(browser, build.server, build.scriptPath);
      if (round > 0) build.starts.push(start);
    }
  }
  for (const { dist, script, starts } of measured) {
    const of = (name) => Math.round(median(starts.map((start) => start[name])));
    console.log(
      JSON.stringify({
        build: dist,
        startScriptBytes: script.length,
        startScriptBrotli: brotliCompressSync(script, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })
          .length,
        startScriptGzip: gzipSync(script, { level: 9 }).length,
        scriptMs: of('scriptMs'),
        firstPaintMs: of('firstPaintMs'),
        signInHeadingMs: of('signInHeadingMs'),
        runs,
      }),
    );
  }
} finally {
  for (const { server } of measured) await server.close();
  await browser.close();
}
