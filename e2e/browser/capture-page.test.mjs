// The capture page in Chromium against the real local service: a learner opens /capture with a
// passage, picks a word, reads its streamed analysis and saves it with its passage and source.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { savedWords, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
} from './support/browser-harness.mjs';

const PASSAGE = "The athlete's persistent effort finally paid off after years of hard work.";
const SOURCE = 'https://en.wikipedia.org/wiki/Athlete';

let workDir;
let pages;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-capture-page-'));
  pages = await startStaticServer();
  service = await startLocalService({
    dataDir: join(workDir, 'data'),
    browserOrigins: [pages.url],
  });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

const token = (page, text) =>
  page.locator('[data-testid="token-picker"] button', {
    hasText: new RegExp(`^${text}$`),
  });

test('a word picked on the capture page is analysed and saved with its passage and source', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  const search = new URLSearchParams({ text: PASSAGE, sourceUrl: SOURCE });
  const { context, page } = await openSignedInPage(browser, `${pages.url}/capture?${search}`, {
    serviceUrl: service.url,
    tokens,
    viewport: { width: 900, height: 900 },
    colorScheme: 'dark',
  });

  // "persistent" opens selected; picking "effort" alone instead.
  await token(page, 'persistent').waitFor();
  assert.equal(await token(page, 'persistent').getAttribute('aria-pressed'), 'true');
  await token(page, 'persistent').click();
  await token(page, 'effort').click();
  assert.equal(await page.textContent('[data-testid="capture-analyzer"] span >> nth=1'), '1 / 3');

  await page.click('[data-testid="capture-action"]');
  await page.waitForSelector('[data-testid="capture-save"]');
  assert.equal(await page.textContent('[data-testid="capture-result-word"]'), 'effort');
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="capture-result"] [role="tabpanel"]')?.textContent?.trim(),
  );
  await page.click('[data-testid="capture-save"]');
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="capture-save"]')?.textContent?.includes('SAVED TO KORVEL'),
  );
  await page.screenshot({
    path: join(screenshotDir, 'capture-page-saved.png'),
  });

  const words = (await savedWords(service.url, tokens)).data;
  assert.equal(words.length, 1);
  const [saved] = words;
  assert.equal(saved.vocabulary.lemma, 'effort');
  assert.equal(saved.vocabulary.sourceText, PASSAGE);
  assert.equal(saved.sourceUrl, SOURCE);
  assert.equal(saved.sourceHost, 'en.wikipedia.org');
  assert.equal(saved.sourcePlatform, 'wikipedia');

  // Selecting another word dims the result and hides the save button; the same word again
  // brings both back without a new request.
  await token(page, 'effort').click();
  await token(page, 'finally').click();
  assert.equal(await page.getAttribute('[data-testid="capture-analyzer-result"]', 'data-stale'), 'true');
  // Dimmed on screen, not only marked: its entrance must not hold the opacity at 1.
  assert.equal(
    await page.$eval(
      '[data-testid="capture-analyzer-result"]',
      (element) => getComputedStyle(element).opacity,
    ),
    '0.45',
  );
  assert.equal(await page.locator('[data-testid="capture-save"]').count(), 0);
  await token(page, 'finally').click();
  await token(page, 'effort').click();
  assert.equal(await page.getAttribute('[data-testid="capture-analyzer-result"]', 'data-stale'), 'false');

  assert.deepEqual(page.problems, []);
  await context.close();
});
