// Two pages of one origin share the offline lists; draining them at the same time must send
// every entry exactly once and lose none queued meanwhile.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from './support/browser-harness.mjs';
import { buildTestPage } from './support/test-page.mjs';

const pageSource = fileURLToPath(new URL('./offline-queue-page/', import.meta.url));
const LEARNER = 'learner-1';

let outDir;
let server;
let origin;
let browser;
/** Every request the fake service took, as "METHOD path" (words by their lemma). */
let received = [];

const contentTypes = { '.html': 'text/html', '.js': 'text/javascript' };
const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function readBody(request) {
  let text = '';
  for await (const chunk of request) text += chunk;
  return text ? JSON.parse(text) : undefined;
}

async function answer(request, response) {
  const { pathname } = new URL(request.url, origin);
  if (request.method === 'POST' && pathname.startsWith('/v1/')) {
    const body = await readBody(request);
    received.push(pathname === '/v1/vocabularies' ? `word ${body.lemma}` : pathname);
    // Slow enough that the two pages' drains overlap.
    await delay(10);
    response.writeHead(pathname === '/v1/vocabularies' ? 201 : 200, { 'Content-Type': 'application/json' });
    response.end('{"data":{}}');
    return;
  }
  const file = pathname === '/' ? 'index.html' : pathname.slice(1);
  try {
    const content = await readFile(join(outDir, file));
    response.writeHead(200, { 'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream' });
    response.end(content);
  } catch {
    response.writeHead(404).end();
  }
}

before(async () => {
  outDir = await mkdtemp(join(tmpdir(), 'korvel-queue-page-'));
  await buildTestPage(pageSource, outDir);
  server = createServer((request, response) => void answer(request, response));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => server?.close(resolve));
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

// The desktop program's two windows share one web process (the panel's view is related to the
// main one), so the second page is opened by the first: same browsing group, same renderer. Pages
// in separate renderers see each other's local-storage writes only some time later, which no lock
// can order.
async function openPages(count) {
  const context = await browser.newContext();
  const first = await context.newPage();
  await first.goto(origin);
  await first.waitForFunction(() => document.title === 'ready');
  const pages = [first];
  while (pages.length < count) {
    const [page] = await Promise.all([
      context.waitForEvent('page'),
      first.evaluate((url) => void window.open(url), origin),
    ]);
    await page.waitForFunction(() => document.title === 'ready');
    pages.push(page);
  }
  return { context, pages };
}

test('two pages draining the same lists at once send every entry exactly once', async () => {
  received = [];
  const { context, pages } = await openPages(2);
  const [first, second] = pages;
  assert.equal(
    await first.evaluate(() => window.offlineQueues.hasLocks()),
    true,
    'the engine has named locks',
  );

  const queued = await first.evaluate(async (learner) => {
    const q = window.offlineQueues;
    for (let i = 0; i < 12; i += 1) await q.enqueueWord(`word-${i}`, learner);
    for (const session of ['s1', 's2', 's3']) {
      for (const item of ['i1', 'i2']) await q.enqueueAttempt(session, item, learner);
      await q.enqueueCompletion(session, learner);
    }
    return q.lists();
  }, LEARNER);
  assert.deepEqual(queued, { words: 12, attempts: 6, completions: 3 });

  // Both drains start together while the second page keeps queuing words.
  await Promise.all([
    first.evaluate((learner) => window.offlineQueues.drain(learner), LEARNER),
    second.evaluate((learner) => window.offlineQueues.drain(learner), LEARNER),
    second.evaluate(async (learner) => {
      for (let i = 12; i < 18; i += 1) await window.offlineQueues.enqueueWord(`word-${i}`, learner);
    }, LEARNER),
  ]);
  // Whatever was queued after a drain had read its list goes with the next one.
  await second.evaluate((learner) => window.offlineQueues.drain(learner), LEARNER);

  const expected = [
    ...Array.from({ length: 18 }, (_, i) => `word word-${i}`),
    ...['s1', 's2', 's3'].flatMap((session) => [
      `/v1/exercises/sessions/${session}/items/i1/attempts`,
      `/v1/exercises/sessions/${session}/items/i2/attempts`,
      `/v1/exercises/sessions/${session}/complete`,
    ]),
  ];
  assert.deepEqual([...received].sort(), expected.sort());
  assert.deepEqual(await second.evaluate(() => window.offlineQueues.lists()), {
    words: 0,
    attempts: 0,
    completions: 0,
  });
  await context.close();
});
