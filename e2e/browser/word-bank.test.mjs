// The word bank in Chromium against the real local service: words saved through the service
// are listed page by page, searched, filtered by level, context, capture date and source,
// selected and deleted in bulk; a bulk delete the service refuses puts the rows back.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import {
  API_ORIGIN,
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { callService, savedWords, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

const run = promisify(execFile);
const DAY = 86_400;

// Words beyond the first page of 20, with levels, contexts and sources to filter by.
const WORDS = [
  {
    lemma: 'harbour',
    cefrLevel: 'b1',
    context: 'artifact',
    definition: 'a sheltered place for ships',
    platform: 'wikipedia',
  },
  { lemma: 'kitten', cefrLevel: 'a1', context: 'animal', definition: 'a young Cat', platform: 'youtube' },
  {
    lemma: 'contract',
    cefrLevel: 'b2',
    context: 'communication',
    definition: 'a written agreement',
    daysAgo: 20,
    platform: 'wikipedia',
  },
  {
    lemma: 'salary',
    cefrLevel: 'b1',
    context: 'communication',
    definition: 'fixed pay for work',
    daysAgo: 3,
  },
  ...Array.from({ length: 21 }, (_, n) => ({
    lemma: `filler${String(n + 1).padStart(2, '0')}`,
    cefrLevel: 'a2',
    context: 'body',
    definition: 'a word to fill the list',
  })),
];

let workDir;
let pages;
let service;
let browser;
let tokens;
const ids = new Map();

const call = (method, path, body) => callService(service.url, tokens, method, path, body);

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-word-bank-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  ({ tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery'));
  // The help-guide tour would cover the list.
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  // Saved oldest first, so the newest (the fillers) come first in the list.
  for (const word of WORDS) {
    const { data } = await call('POST', '/v1/vocabularies', {
      language: 'en',
      lemma: word.lemma,
      partOfSpeech: 'noun',
      cefrLevel: word.cefrLevel,
      context: word.context,
      definition: word.definition,
      sourceText: `A sentence with ${word.lemma} in it.`,
      captureSource: word.platform ? { captureSurface: 'web', sourcePlatform: word.platform } : undefined,
    });
    ids.set(word.lemma, data.id);
  }
  // The service stamps saves with its clock; older captures are written straight to its file.
  const now = Math.floor(Date.now() / 1000);
  const updates = WORDS.filter((word) => word.daysAgo)
    .map(
      (word) =>
        `UPDATE user_vocabulary SET created_at = ${now - word.daysAgo * DAY} WHERE id = ${Number(ids.get(word.lemma))};`,
    )
    .join('\n');
  await run('sqlite3', [join(workDir, 'data', 'korvel.db'), `PRAGMA busy_timeout = 5000;\n${updates}`]);
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function openWordBank(path, viewport) {
  const opened = await openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    reducedMotion: 'reduce',
  });
  await opened.page.locator('[data-testid="word-bank"]').waitFor();
  await untilSplashEnds(opened.page);
  return opened;
}

/** The lemmas of the rows built now (the list builds only those near the screen). */
const shownLemmas = (page, selector) =>
  page.$$eval(`${selector} [data-word-id]`, (rows) =>
    rows
      .map((row) => [Number(row.parentElement.closest('[data-index]')?.dataset.index), row.dataset.wordId])
      .sort((a, b) => a[0] - b[0])
      .map(([, id]) => id),
  );

const lemmaOf = (id) => [...ids].find(([, saved]) => saved === id)?.[0];
const count = (page) => page.textContent('[data-testid="word-count"]');
const untilCount = (page, text) =>
  page.waitForFunction(
    (expected) => document.querySelector('[data-testid="word-count"]')?.textContent === expected,
    text,
  );
const rowsNow = async (page) => (await shownLemmas(page, '[data-testid="word-list"]')).map(lemmaOf);

test('the wide word bank lists, pages, searches and filters the saved words', async () => {
  const { context, page } = await openWordBank('/vocabularys', { width: 1280, height: 800 });
  await untilCount(page, 'WORD BANK \u00b7 20 / 25');
  assert.equal((await rowsNow(page))[0], 'filler21');
  await page.screenshot({ path: join(screenshotDir, 'word-bank-wide.png') });

  // A row's own SELECT pressed with the mouse selects that row: the row's swipe sees the press
  // as a tap and lets the click through. DONE leaves selection mode.
  const firstRow = page.locator(`[data-testid="word-row"][data-word-id="${ids.get('filler21')}"]`);
  await firstRow.getByRole('button', { name: 'SELECT', exact: true }).click();
  await firstRow.locator('[role="button"][aria-pressed="true"]').waitFor();
  await page.getByTestId('selection-bar').getByRole('button', { name: 'DONE' }).click();
  await page.getByTestId('selection-bar').waitFor({ state: 'detached' });

  // Scrolling to the end loads the second page.
  await page.$eval('[data-testid="word-list"]', (list) => list.scrollTo(0, list.scrollHeight));
  await untilCount(page, 'WORD BANK \u00b7 25 / 25');

  await page.fill('input[type="search"]', 'cat');
  await untilCount(page, 'WORD BANK \u00b7 1 / 25');
  assert.deepEqual(await rowsNow(page), ['kitten']);
  await page.fill('input[type="search"]', 'zebra');
  await page.getByText('No words match this search').waitFor();
  await page.getByRole('button', { name: 'CLEAR' }).click();
  // Both pages stay loaded.
  await untilCount(page, 'WORD BANK \u00b7 25 / 25');

  // Level B1, in the group's popover.
  await page.getByRole('button', { name: 'LEVEL' }).click();
  await page.locator('[data-popover-overlay]').getByRole('button', { name: /^B1/ }).click();
  await untilCount(page, 'WORD BANK \u00b7 2 / 25');
  await page.screenshot({ path: join(screenshotDir, 'word-bank-wide-level-popover.png') });
  assert.deepEqual(await rowsNow(page), ['harbour', 'salary']);
  await page.locator('[data-popover-overlay]').getByRole('button', { name: 'DONE' }).click();

  // With the context "communication" too: only salary is both.
  await page.getByRole('button', { name: 'CONTEXT' }).click();
  await page
    .locator('[data-popover-overlay]')
    .getByRole('button', { name: /^COMMUNICATION/ })
    .click();
  await untilCount(page, 'WORD BANK \u00b7 1 / 25');
  assert.deepEqual(await rowsNow(page), ['salary']);
  await page.locator('[data-popover-overlay]').getByRole('button', { name: 'DONE' }).click();
  // The active chips switch their filters off.
  await page.getByRole('button', { name: 'B1', exact: true }).click();
  await page.getByRole('button', { name: 'COMMUNICATION', exact: true }).click();
  await untilCount(page, 'WORD BANK \u00b7 25 / 25');

  // Captured in the last 7 days: everything but the contract of 20 days ago.
  await page.getByRole('button', { name: 'CAPTURED' }).click();
  await page
    .locator('[data-popover-overlay]')
    .getByRole('button', { name: /^7 DAYS/ })
    .click();
  await page.locator('[data-popover-overlay]').getByRole('button', { name: 'DONE' }).click();
  // The filtered list's first page, then the end of the list loads its second: scrolled before
  // the first page came, the list had nothing to scroll.
  await untilCount(page, 'WORD BANK \u00b7 20 / 25');
  await page.$eval('[data-testid="word-list"]', (list) => list.scrollTo(0, list.scrollHeight));
  await untilCount(page, 'WORD BANK \u00b7 24 / 25');
  assert.ok(!(await rowsNow(page)).includes('contract'));
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('another screen presets the source filter through the address, once', async () => {
  const { context, page } = await openWordBank('/vocabularys?sourcePlatform=wikipedia', {
    width: 1280,
    height: 800,
  });
  await untilCount(page, 'WORD BANK \u00b7 2 / 25');
  // Newest capture first: the contract was captured 20 days ago.
  assert.deepEqual(await rowsNow(page), ['harbour', 'contract']);
  assert.equal(new URL(page.url()).search, '');
  await page.getByRole('button', { name: 'WIKIPEDIA' }).click();
  await untilCount(page, 'WORD BANK \u00b7 20 / 25');
  await context.close();
});

test('three words picked in the narrow layout are deleted together; a refused delete puts them back', async () => {
  const { context, page } = await openWordBank('/vocabularys', { width: 420, height: 860 });
  await page.locator('[data-testid="word-card"]').first().waitFor();
  await page.screenshot({ path: join(screenshotDir, 'word-bank-narrow.png') });

  // The filter sheet.
  await page.getByRole('button', { name: 'FILTER WORDS' }).click();
  await page.getByRole('dialog').getByText('CAPTURED').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'word-bank-narrow-filter-sheet.png') });
  // The sheet opens at half height, DONE below its fold; Escape closes it as DONE would.
  await page.keyboard.press('Escape');
  await page.getByRole('dialog').waitFor({ state: 'detached' });

  // Selection through the cards' swipe panel, then presses.
  const card = (lemma) =>
    page.locator(`[data-testid="word-card"][data-word-id="${ids.get(lemma)}"] [role="button"]`);
  const swipeOpen = async (lemma) => {
    const box = await card(lemma).boundingBox();
    await page.mouse.move(box.x + box.width - 20, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 40, box.y + box.height / 2, { steps: 8 });
    await page.mouse.up();
  };
  await swipeOpen('filler21');
  await page.getByRole('button', { name: 'SELECT', exact: true }).click();
  await page.getByTestId('selection-bar').waitFor();
  await card('filler20').click();
  await card('filler19').click();
  await page.getByText('3 items selected').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'word-bank-narrow-selection.png') });

  // Refused first: the rows come back and the selection stays.
  let refusals = 0;
  await page.route(`${API_ORIGIN}/v1/user-vocabularies/bulk-delete`, async (route) => {
    refusals += 1;
    await route.fulfill({
      status: 500,
      contentType: 'application/json',
      headers: { 'Access-Control-Allow-Origin': '*' },
      body: JSON.stringify({ errorCode: 'common.internal', message: 'broken', code: 500 }),
    });
  });
  const dialogs = [];
  page.on('dialog', (dialog) => {
    dialogs.push(`${dialog.type()}: ${dialog.message().split('\n')[0]}`);
    void dialog.accept();
  });
  await page.getByRole('button', { name: 'DELETE' }).click();
  await assertEventually(() => dialogs.includes("alert: Couldn't delete"));
  assert.equal(refusals, 1);
  assert.equal(dialogs[0], 'confirm: Delete selected words');
  await page.getByText('3 items selected').waitFor();
  assert.equal(await card('filler21').count(), 1);
  assert.equal((await savedWords(service.url, tokens)).pagination.total, 25);

  // Then accepted: selection mode ends and the bank holds the rest.
  await page.unroute(`${API_ORIGIN}/v1/user-vocabularies/bulk-delete`);
  await page.getByRole('button', { name: 'DELETE' }).click();
  await page.getByTestId('selection-bar').waitFor({ state: 'detached' });
  await page.waitForFunction(() =>
    document.querySelector('[data-stamp-summary]')?.parentElement?.textContent?.includes('20 / 22'),
  );
  const left = (await savedWords(service.url, tokens)).data.map((word) => word.vocabulary.lemma);
  for (const lemma of ['filler21', 'filler20', 'filler19']) {
    assert.ok(!left.includes(lemma), `${lemma} was deleted`);
    assert.equal(await card(lemma).count(), 0);
  }
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a long list builds the rows in view at once, and around them a few screens of rows', async () => {
  // Another learner, with eight pages of words.
  const long = await createOnboardedLearner(service.url, 'lee', 'correct horse battery');
  const callAs = (method, path, body) => callService(service.url, long.tokens, method, path, body);
  await callAs('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  for (let n = 0; n < 160; n += 16) {
    await Promise.all(
      Array.from({ length: 16 }, (_, k) =>
        callAs('POST', '/v1/vocabularies', {
          language: 'en',
          lemma: `long${String(n + k).padStart(3, '0')}`,
          partOfSpeech: 'noun',
          definition: 'a word of a long list',
        }),
      ),
    );
  }
  const { context, page } = await openSignedInPage(browser, `${pages.url}/vocabularys`, {
    serviceUrl: service.url,
    tokens: long.tokens,
    viewport: { width: 1280, height: 800 },
    reducedMotion: 'reduce',
  });
  await untilSplashEnds(page);
  await untilCount(page, 'WORD BANK \u00b7 20 / 160');
  // Room for the words still to come is kept from the first page on: the list's extent stays
  // the same as the pages arrive, and the loading spinner shows right below the last row.
  const extent = () => page.$eval('[data-testid="word-list"]', (list) => list.scrollHeight);
  await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
  );
  const firstExtent = await extent();

  let release;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  const secondPage = (url) =>
    url.pathname === '/v1/user-vocabularies' && url.searchParams.get('page') === '2';
  await page.route(secondPage, async (route) => {
    await held;
    await route.fallback();
  });
  await page.$eval('[data-testid="word-list"]', (list) => list.scrollTo(0, list.scrollHeight));
  // The spinner turns: Playwright would wait for it to stand still.
  const spinner = page.getByTestId('word-list').getByRole('progressbar');
  await spinner.waitFor();
  await spinner.evaluate((element) => element.scrollIntoView({ block: 'center' }));
  await page.locator('[data-index="19"]').waitFor();
  const gap = await page.$eval('[data-testid="word-list"]', (list) => {
    const lastRow = list.querySelector('[data-index="19"]').getBoundingClientRect();
    return list.querySelector('[role="progressbar"]').getBoundingClientRect().top - lastRow.bottom;
  });
  assert.ok(gap >= 0 && gap < 60, `the spinner is ${gap} px below the last row`);
  await page.screenshot({ path: join(screenshotDir, 'word-bank-next-page.png') });
  release();
  await page.unroute(secondPage);

  const extents = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const seen = new Set();
        const list = document.querySelector('[data-testid="word-list"]');
        const step = () => {
          seen.add(list.scrollHeight);
          list.scrollTo(0, list.scrollHeight);
          const count = document.querySelector('[data-testid="word-count"]')?.textContent;
          if (count === 'WORD BANK \u00b7 160 / 160') resolve([...seen]);
          else requestAnimationFrame(step);
        };
        step();
      }),
  );
  assert.deepEqual(extents, [firstExtent], 'the list keeps its extent while its pages arrive');
  assert.equal(await extent(), firstExtent);

  // The rows built now, by their place in the list, and whether every point of the list below
  // its header shows one.
  const look = () =>
    page.$eval('[data-testid="word-list"]', (list) => {
      const built = [...list.querySelectorAll('[data-index]')].map((row) => Number(row.dataset.index));
      const box = list.getBoundingClientRect();
      const header = list.firstElementChild.firstElementChild.getBoundingClientRect();
      const gaps = [];
      for (let y = header.bottom + 1; y < box.bottom - 1; y += 10) {
        if (!document.elementFromPoint(box.left + box.width / 2, y)?.closest('[data-index]')) gaps.push(y);
      }
      return { built: built.sort((a, b) => a - b), gaps, screen: list.clientHeight };
    });
  // A jump to the middle: the rows in view are there in the frame that follows the scroll.
  await page.$eval('[data-testid="word-list"]', (list) => list.scrollTo(0, list.scrollHeight / 2));
  await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
  );
  const jumped = await look();
  assert.deepEqual(jumped.gaps, [], 'every point of the list shows a row');
  // Then the rows around them come a batch at a time, up to three screens each way: one run
  // of rows, far fewer than the 160 loaded.
  await page.waitForFunction(
    (count) => document.querySelectorAll('[data-testid="word-list"] [data-index]').length > count,
    jumped.built.length,
  );
  let settled = await look();
  for (let same = 0; same < 10;) {
    await page.waitForTimeout(50);
    const now = await look();
    same = now.built.length === settled.built.length ? same + 1 : 0;
    settled = now;
  }
  const { built, screen } = settled;
  assert.equal(built.at(-1) - built[0] + 1, built.length, 'the rows built are one run');
  assert.ok(built.length < 100, `${built.length} rows built`);
  assert.ok(built[0] <= jumped.built[0] && built.at(-1) >= jumped.built.at(-1));
  assert.ok(screen > 0);
  assert.deepEqual(page.problems, []);
  await context.close();
});

async function assertEventually(condition, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  while (!condition()) {
    if (Date.now() > until) assert.fail('the condition did not come true in time');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
