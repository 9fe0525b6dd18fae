// The capture page in Chromium against the real local service: a learner opens /capture with a
// passage, picks a word, reads its streamed analysis and saves it with its passage and source.
import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import {
  sessionStorageEntries,
  startLocalService,
} from "../support/local-service.mjs";
import { createOnboardedLearner } from "../support/onboarded-learner.mjs";
import {
  API_ORIGIN,
  launchBrowser,
  screenshotDir,
  startStaticServer,
} from "./support/browser-harness.mjs";

const PASSAGE =
  "The athlete's persistent effort finally paid off after years of hard work.";
const SOURCE = "https://en.wikipedia.org/wiki/Athlete";

let workDir;
let pages;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), "korvel-capture-page-"));
  pages = await startStaticServer();
  service = await startLocalService({
    dataDir: join(workDir, "data"),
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

/** A signed-in window whose service requests (streams included) go to the test's service. */
async function openCapturePage(tokens, path) {
  const context = await browser.newContext({
    viewport: { width: 900, height: 900 },
    colorScheme: "dark",
  });
  await context.addInitScript((entries) => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    for (const [key, value] of Object.entries(entries))
      localStorage.setItem(key, value);
  }, sessionStorageEntries(tokens));
  await context.route(`${API_ORIGIN}/**`, async (route) => {
    const url = route.request().url().replace(API_ORIGIN, service.url);
    await route.fulfill({ response: await route.fetch({ url }) });
  });
  const page = await context.newPage();
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push(error.message));
  await page.goto(`${pages.url}${path}`);
  return { context, page };
}

async function savedWords(tokens) {
  const answer = await fetch(`${service.url}/v1/user-vocabularies`, {
    headers: { Authorization: `Bearer ${tokens.access_token}` },
  });
  assert.equal(answer.status, 200);
  return (await answer.json()).data;
}

const token = (page, text) =>
  page.locator('[data-testid="token-picker"] button', {
    hasText: new RegExp(`^${text}$`),
  });

test("a word picked on the capture page is analysed and saved with its passage and source", async () => {
  const { tokens } = await createOnboardedLearner(
    service.url,
    "ada",
    "correct horse battery",
  );
  const search = new URLSearchParams({ text: PASSAGE, sourceUrl: SOURCE });
  const { context, page } = await openCapturePage(tokens, `/capture?${search}`);

  // "persistent" opens selected; picking "effort" alone instead.
  await token(page, "persistent").waitFor();
  assert.equal(
    await token(page, "persistent").getAttribute("aria-pressed"),
    "true",
  );
  await token(page, "persistent").click();
  await token(page, "effort").click();
  assert.equal(
    await page.textContent('[data-testid="capture-analyzer"] span >> nth=1'),
    "1 / 3",
  );

  await page.click('[data-testid="capture-action"]');
  await page.waitForSelector('[data-testid="capture-save"]');
  assert.equal(
    await page.textContent('[data-testid="capture-result-word"]'),
    "effort",
  );
  await page.waitForFunction(() =>
    document
      .querySelector('[data-testid="capture-result"] [role="tabpanel"]')
      ?.textContent?.trim(),
  );
  await page.click('[data-testid="capture-save"]');
  await page.waitForFunction(() =>
    document
      .querySelector('[data-testid="capture-save"]')
      ?.textContent?.includes("SAVED TO KORVEL"),
  );
  await page.screenshot({
    path: join(screenshotDir, "capture-page-saved.png"),
  });

  const words = await savedWords(tokens);
  assert.equal(words.length, 1);
  const [saved] = words;
  assert.equal(saved.vocabulary.lemma, "effort");
  assert.equal(saved.vocabulary.sourceText, PASSAGE);
  assert.equal(saved.sourceUrl, SOURCE);
  assert.equal(saved.sourceHost, "en.wikipedia.org");
  assert.equal(saved.sourcePlatform, "wikipedia");

  // Selecting another word dims the result and hides the save button; the same word again
  // brings both back without a new request.
  await token(page, "effort").click();
  await token(page, "finally").click();
  assert.equal(
    await page.getAttribute(
      '[data-testid="capture-analyzer-result"]',
      "data-stale",
    ),
    "true",
  );
  assert.equal(await page.locator('[data-testid="capture-save"]').count(), 0);
  await token(page, "finally").click();
  await token(page, "effort").click();
  assert.equal(
    await page.getAttribute(
      '[data-testid="capture-analyzer-result"]',
      "data-stale",
    ),
    "false",
  );

  assert.deepEqual(page.problems, []);
  await context.close();
});
