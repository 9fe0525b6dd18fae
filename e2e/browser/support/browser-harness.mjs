// Browser end-to-end harness: serves the built front end on a loopback port and drives
// Debian's Chromium, headless, through playwright-core.
//
//   const harness = await startBrowserHarness();
//   const page = await harness.openPage('/login', { width: 700, locale: 'de-DE' });
//   await harness.screenshot(page, 'login-700');
//   await harness.close();
//
// Everything it starts it stops again in close(); tests call it from their `after` hook.
import { createReadStream } from 'node:fs';
import { mkdir, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { sessionStorageEntries } from '../../support/local-service.mjs';

const repoRoot = fileURLToPath(new URL('../../..', import.meta.url));
const distDir = resolve(process.env.KORVEL_FRONTEND_DIST ?? join(repoRoot, 'frontend-dist'));
const resultsDir = resolve(process.env.KORVEL_BUILD_DIR ?? join(repoRoot, 'build-test'), 'results');
export const screenshotDir = join(resultsDir, 'screenshots');
const CHROMIUM = process.env.KORVEL_CHROMIUM ?? '/usr/bin/chromium';
/** Where the built front end sends its service requests (its build-time default). */
export const API_ORIGIN = process.env.KORVEL_API_ORIGIN ?? 'http://127.0.0.1:8787';

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.webp': 'image/webp',
};

/** The file a request path names inside `root`, or null when it leaves `root` or is no file. */
async function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  const candidate = normalize(join(root, decoded));
  if (candidate !== root && !candidate.startsWith(root + sep)) return null;
  const info = await stat(candidate).catch(() => null);
  return info?.isFile() ? candidate : null;
}

/**
 * Serves `root` on 127.0.0.1 at an ephemeral port. Like the program's asset store, a path
 * that names no file is answered with the page itself, so every route reloads.
 */
export async function startStaticServer(root = distDir, page = join(root, 'index.html')) {
  if (!(await stat(page).catch(() => null))) {
    throw new Error(`no built front end at ${root}: run scripts/build test first`);
  }
  const server = createServer(async (request, response) => {
    const path = new URL(request.url ?? '/', 'http://localhost').pathname;
    const file = (await fileFor(root, path)) ?? page;
    response.writeHead(200, {
      'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    createReadStream(file).pipe(response);
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', done);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    close: () =>
      new Promise((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}

const CORS_HEADERS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Headers': '*',
  'Access-Control-Allow-Methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
};

async function answerServiceRequest(route, api) {
  const request = route.request();
  if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: CORS_HEADERS });
  const answer = await api(request);
  await route.fulfill({
    status: answer?.status ?? (answer ? 200 : 404),
    headers: CORS_HEADERS,
    contentType: 'application/json',
    body: JSON.stringify(answer?.body ?? { error: { code: 'not_found', message: 'not found' } }),
  });
}

/**
 * Local-storage entries of a signed-in learner: an access token (not signed; the page only
 * reads its claims) valid for a day.
 */
export function signedInStorage({ id = 'learner-1', name = 'Ada', email = 'ada@example.test' } = {}) {
  const part = (value) => Buffer.from(JSON.stringify(value)).toString('base64url');
  const expiresAt = Date.now() + 24 * 3600 * 1000;
  const token = `${part({ alg: 'none', typ: 'JWT' })}.${part({
    sub: id,
    given_name: name,
    email,
    exp: Math.floor(expiresAt / 1000),
  })}.`;
  return {
    korvel_access_token: token,
    korvel_refresh_token: 'refresh-token',
    korvel_expires_at: String(expiresAt),
  };
}

/** Local-storage entries present before the first page of `context` runs a script. */
function seedLocalStorage(context, entries) {
  return context.addInitScript((seed) => {
    // Only before the page's first load, so that a reload sees what the page wrote.
    if (sessionStorage.getItem('harness-seeded')) return;
    sessionStorage.setItem('harness-seeded', '1');
    for (const [key, value] of Object.entries(seed)) localStorage.setItem(key, value);
  }, entries);
}

/**
 * Sends the requests of every page of `context` (sign-in windows included) for the built front
 * end's service address to `serviceUrl`; while that service is stopped they fail as a refused
 * connection. Redirects reach the page as they are, so a sign-in window follows them itself.
 */
export async function routeToService(context, serviceUrl) {
  await context.route(`${API_ORIGIN}/**`, async (route) => {
    const target = route.request().url().replace(API_ORIGIN, serviceUrl);
    const response = await route.fetch({ url: target, maxRedirects: 0 }).catch(() => null);
    // A request still in flight when the test closes its page (a screen polling the service)
    // has nobody left to answer.
    try {
      if (response) await route.fulfill({ response });
      else await route.abort('connectionrefused');
    } catch {
      // the page or its context is gone
    }
  });
}

/**
 * A window of a learner signed in to a real local service, in its own context: the session is
 * in local storage before the page's first script and the page's service requests (streams
 * included) go to `serviceUrl`; while that service is stopped they fail as a refused connection.
 * `initScript` runs before the page's own scripts; other options are the context's (viewport,
 * colorScheme, reducedMotion). Uncaught exceptions are collected in `page.problems`.
 */
export async function openSignedInPage(browser, url, { serviceUrl, tokens, initScript, ...contextOptions }) {
  const context = await browser.newContext(contextOptions);
  await seedLocalStorage(context, sessionStorageEntries(tokens));
  if (initScript) await context.addInitScript(initScript);
  await routeToService(context, serviceUrl);
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.goto(url);
  return { context, page };
}

/** What the page's root holds once the interface has rendered, not the splash's first frame. */
export const RENDERED_ROOT = '#root > :not([data-splash-first-frame])';

/** Waits until the launch splash (if one shows) has gone. */
export async function untilSplashEnds(page) {
  await page.locator('[data-launch-splash]').waitFor({ state: 'detached', timeout: 60_000 });
}

/** Headless Chromium from the system. */
export function launchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--disable-gpu', '--font-render-hinting=none'],
  });
}

/**
 * Starts the server and the browser. `openPage(path, options)` opens a fresh window (its
 * own context, so nothing is shared between pages):
 *   width, height          window size in px (1280 x 800)
 *   locale                 the browser's language, e.g. "pt-BR" (en-US)
 *   colorScheme            "light" or "dark" preference of the platform (light)
 *   reducedMotion          "reduce" or "no-preference" (no-preference)
 *   storage                local-storage entries present before the page's first script
 *   waitFor                a selector to wait for after loading (the interface has rendered
 *                          into the root, past the splash's first frame written in the page)
 *   keepSplash             do not wait for the launch splash to end (false)
 *   documentOnly           the app's scripts never load: the page shows what its document
 *                          draws by itself (false)
 *   pausedTimers           the page's clock stands still: its timers fire only when the test
 *                          moves `page.clock` on (false)
 *   initScript             a function run in the page before its own scripts
 *   api                    answers the page's service requests instead of the service:
 *                          (request) => ({ status, body }) or undefined for a 404; without it
 *                          they are refused
 * The page's console errors and uncaught exceptions are collected in `page.problems`.
 */
export async function startBrowserHarness() {
  const server = await startStaticServer();
  let browser;
  try {
    browser = await launchBrowser();
  } catch (error) {
    await server.close();
    throw error;
  }
  const contexts = new Set();

  async function openPage(path = '/', options = {}) {
    const {
      width = 1280,
      height = 800,
      locale = 'en-US',
      colorScheme = 'light',
      reducedMotion = 'no-preference',
      storage = {},
      waitFor = RENDERED_ROOT,
      api,
      initScript,
      keepSplash = false,
      pausedTimers = false,
      documentOnly = false,
    } = options;
    const context = await browser.newContext({
      viewport: { width, height },
      locale,
      colorScheme,
      reducedMotion,
    });
    contexts.add(context);
    if (Object.keys(storage).length > 0) await seedLocalStorage(context, storage);
    if (initScript) await context.addInitScript(initScript);
    // Without `api` the page's service requests are refused, as when no service runs: whatever
    // listens on the built address on this machine (a developer's service) is never reached.
    // A test that routes the context to its own service later overrides this.
    await context.route(`${API_ORIGIN}/**`, (route) =>
      api ? answerServiceRequest(route, api) : route.abort('connectionrefused'),
    );
    if (documentOnly) await context.route(/\/assets\/[^/]*\.js$/, (route) => route.abort());
    const page = await context.newPage();
    if (pausedTimers) {
      // The clock runs from its install until the pause: the pause lies well ahead of that,
      // since a loaded machine can take over a second between the two calls (and a pause in
      // the clock's past is refused). Nothing is loaded yet, so the jump runs no timer.
      const start = Date.now();
      await page.clock.install({ time: start });
      await page.clock.pauseAt(start + 10000);
    }
    page.problems = [];
    page.on('pageerror', (error) => page.problems.push(`uncaught: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
    });
    await page.goto(server.url + path);
    if (documentOnly) return page;
    if (waitFor) await page.waitForSelector(waitFor, { state: 'attached' });
    if (!keepSplash) await untilSplashEnds(page);
    return page;
  }

  async function screenshot(page, name) {
    await mkdir(screenshotDir, { recursive: true });
    const path = join(screenshotDir, `${name}.png`);
    await page.screenshot({ path });
    return path;
  }

  async function close() {
    for (const context of contexts) await context.close().catch(() => {});
    await browser.close().catch(() => {});
    await server.close();
  }

  return { baseUrl: server.url, openPage, screenshot, close };
}
