// The analysis stream end to end: the front end's hook in Chromium against the real local
// service, which analyses words from the lexical data installed on this machine.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { registerLearner, startLocalService } from '../support/local-service.mjs';
import { launchBrowser, startStaticServer } from './support/browser-harness.mjs';
import { buildTestPage } from './support/test-page.mjs';

const pageSource = fileURLToPath(new URL('./analysis-stream-page/', import.meta.url));

let workDir;
let pageServer;
let service;
let browser;
let page;
let scripted;
let scriptedAddress;
let scriptedPage;
/** What the scripted server was asked: path, word and the Accept header of each request. */
let scriptedRequests = [];

async function openPage(serviceAddress, token) {
  const opened = await browser.newPage();
  const query = new URLSearchParams({ service: serviceAddress, token });
  await opened.goto(`${pageServer.url}/?${query}`);
  await opened.waitForFunction(() => document.title === 'ready');
  return opened;
}

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-analysis-stream-'));
  await buildTestPage(pageSource, join(workDir, 'page'));
  pageServer = await startStaticServer(join(workDir, 'page'));

  scripted = createServer((request, response) => void answerScripted(request, response));
  await new Promise((resolve) => scripted.listen(0, '127.0.0.1', resolve));
  scriptedAddress = `http://127.0.0.1:${scripted.address().port}`;

  service = await startLocalService({
    dataDir: join(workDir, 'data'),
    browserOrigins: [pageServer.url],
  });
  const tokens = await registerLearner(service.url, 'reader');
  browser = await launchBrowser();
  page = await openPage(service.url, tokens.access_token);
  scriptedPage = await openPage(scriptedAddress, 't');
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await new Promise((resolve) => scripted?.close(resolve));
  await pageServer?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

const run = (body) => page.evaluate((b) => window.analysisStream.run(b), body);

test('a word streams its first look and then its whole analysis', async () => {
  const { outcome, observed } = await run({
    word: 'running',
    selectedText: 'She was running to the station.',
  });
  assert.equal(outcome.failure, undefined);
  assert.equal(outcome.value.lemma, 'run');
  assert.equal(outcome.value.partOfSpeech, 'verb');
  assert.ok(outcome.value.definition.length > 0);

  // The first look came as a partial result of its own (it stays after the final one); the
  // service answers so fast that both may reach the screen in one render.
  const last = observed.at(-1);
  assert.equal(last.partial.lemma, 'run');
  assert.equal(last.partial.ipa, outcome.value.ipa);
  assert.equal(last.partial.definition, undefined);
  assert.equal(last.isStreaming, false);
  assert.deepEqual(last.data, outcome.value);
  assert.ok(
    observed.some((s) => s.isStreaming),
    JSON.stringify(observed),
  );
});

test('an unknown word ends the run with the service error and no fallback', async () => {
  const { outcome, observed } = await run({
    word: 'qwxzzy',
    selectedText: 'It said qwxzzy.',
  });
  assert.equal(outcome.failure.errorCode, 'analysis.word.unknown');
  assert.equal(observed.at(-1).error.errorCode, 'analysis.word.unknown');
  assert.equal(observed.at(-1).isStreaming, false);
});

// A scripted service for the answers the real one never gives: each word names a shape.
async function answerScripted(request, response) {
  const cors = {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Headers': 'Authorization, Content-Type, Accept, Accept-Language',
  };
  if (request.method === 'OPTIONS') return void response.writeHead(204, cors).end();
  let text = '';
  for await (const chunk of request) text += chunk;
  const { word } = JSON.parse(text);
  const path = new URL(request.url, scriptedAddress).pathname;
  scriptedRequests.push({ path, word, accept: request.headers.accept ?? null });
  const events = { ...cors, 'Content-Type': 'text/event-stream' };
  if (path === '/v1/lexicons/analyze') {
    response.writeHead(200, { ...cors, 'Content-Type': 'application/json' });
    return void response.end(JSON.stringify({ data: { lemma: `${word} (plain)` } }));
  }
  switch (word) {
    case 'dropped':
      response.writeHead(200, events);
      response.write('event: partial\ndata: {"lemma":"dropped"}\n\n');
      // The connection breaks in the middle of the body.
      setTimeout(() => response.socket.destroy(), 50);
      return;
    case 'unterminated':
      response.writeHead(200, events);
      return void response.end('event: final\ndata: {"lemma":"lost"}\n');
    case 'refused':
      response.writeHead(500, { ...cors, 'Content-Type': 'application/json' });
      return void response.end('{"errorCode":"common.internal_error","code":500}');
    case 'garbled':
      response.writeHead(200, events);
      return void response.end('event: final\ndata: {lemma\n\n');
  }
}

test('unusable streams fall back once to the plain call; failing answers do not', async () => {
  const cases = [
    { word: 'dropped', fallback: true },
    { word: 'unterminated', fallback: true },
    { word: 'refused', fallback: false, errorCode: 'common.internal_error' },
    { word: 'garbled', fallback: false, errorName: 'SyntaxError' },
  ];
  for (const c of cases) {
    scriptedRequests = [];
    const { outcome, observed } = await scriptedPage.evaluate((body) => window.analysisStream.run(body), {
      word: c.word,
      selectedText: c.word,
    });
    const paths = scriptedRequests.map((r) => r.path);
    if (c.fallback) {
      assert.deepEqual(paths, ['/v1/lexicons/analyze/stream', '/v1/lexicons/analyze'], c.word);
      // The word fallback sends no Accept of its own (the engine's default stands).
      assert.notEqual(scriptedRequests[1].accept, 'application/json', c.word);
      assert.deepEqual(outcome.value, { lemma: `${c.word} (plain)` }, c.word);
      assert.equal(observed.at(-1).partial, null, c.word);
    } else {
      assert.deepEqual(paths, ['/v1/lexicons/analyze/stream'], c.word);
      assert.equal(outcome.value, undefined, c.word);
      assert.equal(observed.at(-1).isStreaming, false, c.word);
      assert.notEqual(observed.at(-1).error, null, c.word);
      if (c.errorCode) assert.equal(outcome.failure.errorCode, c.errorCode, c.word);
      if (c.errorName) assert.equal(outcome.failure.name, c.errorName, c.word);
    }
  }
});
