// A word saved while the local service is down is queued, and reaches the service exactly
// once after it is back and the page becomes visible again.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { registerLearner, savedWords, startLocalService } from '../support/local-service.mjs';
import { launchBrowser, openSignedInPage, startStaticServer } from './support/browser-harness.mjs';
import { buildTestPage } from './support/test-page.mjs';

const pageSource = fileURLToPath(new URL('./word-save-page/', import.meta.url));

let workDir;
let pageServer;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-word-save-'));
  const pageDir = join(workDir, 'page');
  const dataDir = join(workDir, 'data');
  // The page's origin must be known to the service before the page is built for its address.
  await buildTestPage(pageSource, pageDir);
  pageServer = await startStaticServer(pageDir);
  service = await startLocalService({ dataDir, browserOrigins: [pageServer.url] });
  await buildTestPage(pageSource, pageDir, { apiUrl: service.url });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pageServer?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

function makeVisible(page) {
  return page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

test('a word saved while the service is stopped reaches it once after it is back', async () => {
  const tokens = await registerLearner(service.url, 'ada');
  const { context, page } = await openSignedInPage(browser, pageServer.url, {
    serviceUrl: service.url,
    tokens,
  });
  await page.waitForFunction(() => document.getElementById('learner')?.textContent !== '' && window.wordSave);
  assert.notEqual(await page.textContent('#learner'), 'signed out');

  const { port } = service;
  await service.stop();
  const payload = {
    language: 'de',
    lemma: 'Hund',
    partOfSpeech: 'noun',
    sourceText: 'Der Hund schläft.',
    captureSource: { captureSurface: 'web' },
  };
  assert.deepEqual(await page.evaluate((body) => window.wordSave.save(body), payload), { status: 'queued' });
  assert.equal(await page.evaluate(() => window.wordSave.pending()), 1);

  service = await startLocalService({
    dataDir: join(workDir, 'data'),
    port,
    browserOrigins: [pageServer.url],
  });
  await makeVisible(page);
  // waitForFunction takes a returned promise for a truthy answer, so the page is asked in turns.
  const deadline = Date.now() + 10_000;
  while ((await page.evaluate(() => window.wordSave.pending())) !== 0) {
    assert.ok(Date.now() < deadline, 'the queued word is still waiting after 10 s');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }

  const words = await savedWords(service.url, tokens);
  assert.equal(words.pagination.total, 1);
  assert.equal(words.data[0].vocabulary.lemma, 'Hund');
  assert.equal(words.data[0].vocabulary.sourceText, 'Der Hund schläft.');
  await context.close();
});
