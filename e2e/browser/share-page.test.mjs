// The /share page in Chromium against the real local service: a shared text opens in the
// capture analyzer with its word and web address; other addresses and signed-out visits are
// handled; and a French text can be looked up once French is added as a learning profile.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { callService, savedWords, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
} from './support/browser-harness.mjs';

let workDir;
let pages;
let service;
let browser;
let tokens;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-share-page-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  ({ tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery'));
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

const token = (page, text) =>
  page.locator('[data-testid="token-picker"] button', { hasText: new RegExp(`^${text}$`) });

async function openShare(params) {
  const url = `${pages.url}/share?${new URLSearchParams(params)}`;
  return openSignedInPage(browser, url, {
    serviceUrl: service.url,
    tokens,
    viewport: { width: 900, height: 900 },
    colorScheme: 'dark',
  });
}

test('a shared text opens in the analyzer with its word, and is saved with its web address', async () => {
  const source = 'https://example.org/story';
  const { context, page } = await openShare({
    text: 'The river was calm that morning.',
    word: 'river',
    url: source,
  });
  await token(page, 'river').waitFor();
  assert.equal(await token(page, 'river').getAttribute('aria-pressed'), 'true');
  assert.ok((await page.textContent('body')).includes('KORVEL AI'));
  await page.click('[data-testid="capture-action"]');
  await page.waitForSelector('[data-testid="capture-save"]');
  await page.screenshot({ path: join(screenshotDir, 'share-page.png') });
  await page.click('[data-testid="capture-save"]');
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="capture-save"]')?.textContent?.includes('SAVED'),
  );
  const words = (await savedWords(service.url, tokens)).data;
  const saved = words.find((entry) => entry.vocabulary.lemma === 'river');
  assert.equal(saved.sourceUrl, source);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('an address of another scheme is not kept as the source; no text shows a notice', async () => {
  const { context, page } = await openShare({
    text: 'The boats rested in the quiet harbour all night long.',
    word: 'harbour',
    url: 'ftp://files.example/a',
  });
  await token(page, 'harbour').waitFor();
  await page.click('[data-testid="capture-action"]');
  await page.waitForSelector('[data-testid="capture-save"]');
  await page.click('[data-testid="capture-save"]');
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="capture-save"]')?.textContent?.includes('SAVED'),
  );
  const saved = (await savedWords(service.url, tokens)).data.find(
    (entry) => entry.vocabulary.lemma === 'harbour',
  );
  assert.equal(saved.sourceUrl ?? null, null);
  await page.goto(`${pages.url}/share`);
  await page.getByText('No text was shared.', { exact: false }).waitFor();
  await context.close();
});

test('a visit while signed out lands on the sign-in page', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${pages.url}/share?${new URLSearchParams({ text: 'Hello there' })}`);
  await page.waitForURL((url) => url.pathname === '/login');
  await context.close();
});

test('a French text: French is added as a profile, then its word is looked up and saved', async () => {
  const { context, page } = await openShare({
    text: 'Les enfants mangeaient des pommes dans le jardin.',
    word: 'mangeaient',
  });
  await token(page, 'mangeaient').waitFor();
  const action = page.locator('[data-testid="capture-action"]');
  await page.waitForFunction(() =>
    /ADD FRENCH/i.test(document.querySelector('[data-testid="capture-action"]')?.textContent ?? ''),
  );
  await action.click();
  await page.waitForSelector('[data-testid="capture-save"]');
  await page.screenshot({ path: join(screenshotDir, 'share-page-french.png') });
  await page.click('[data-testid="capture-save"]');
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="capture-save"]')?.textContent?.includes('SAVED'),
  );
  const profiles = (await callService(service.url, tokens, 'GET', '/v1/preferences/profiles')).data;
  assert.ok(profiles.some((profile) => profile.targetLanguage === 'fr'));
  const saved = (await savedWords(service.url, tokens)).data.find(
    (entry) => entry.vocabulary.lemma === 'manger',
  );
  assert.equal(saved.vocabulary.language, 'fr');
  assert.deepEqual(page.problems, []);
  await context.close();
});
