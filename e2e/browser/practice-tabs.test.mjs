// The home and practices tabs in Chromium against the real local service, for a new learner
// (every section in its empty state) and for one with a week of history; after a practice is
// finished the home tab's numbers follow. Leaves screenshots of both tabs in both layouts.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import { createLearnerWithAWeek } from '../support/practice-week.mjs';

const LAYOUTS = [
  ['narrow', { width: 420, height: 900 }],
  ['wide', { width: 1280, height: 800 }],
];

let workDir;
let pages;
let service;
let browser;
let newcomer;
let regular;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-practice-tabs-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  ({ tokens: newcomer } = await createOnboardedLearner(service.url, 'nell', 'correct horse battery'));
  await callService(service.url, newcomer, 'PATCH', '/v1/preferences', { helpGuideEnabled: false });
  ({ tokens: regular } = await createLearnerWithAWeek(
    service.url,
    join(workDir, 'data', 'korvel.db'),
    'wren',
    Math.floor(Date.now() / 1000),
  ));
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function openTab(tokens, path, viewport, ready) {
  const opened = await openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    locale: 'en-US',
    reducedMotion: 'reduce',
  });
  await opened.page.locator(ready).waitFor();
  await untilSplashEnds(opened.page);
  return opened;
}

/** The first truthy value of `probe`, asked again until it gives one. */
async function waitFor(probe, { timeout, what }) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 250));
  }
}

const text = (page, testId) => page.textContent(`[data-testid="${testId}"]`);

test('a new learner finds both tabs in their empty states', async () => {
  for (const [layout, viewport] of LAYOUTS) {
    const home = await openTab(newcomer, '/', viewport, '[data-testid="home"]');
    await home.page.getByText("Your words' subjects show up here").waitFor();
    await home.page.getByText("Your words' levels show up here").waitFor();
    await home.page.getByText('No words saved today yet').first().waitFor();
    await home.page.locator('[data-testid="learner-level"]', { hasText: '—' }).waitFor();
    assert.equal(await text(home.page, 'word-total'), '0');
    assert.equal(await text(home.page, 'due-total'), '0');
    assert.equal(await home.page.locator('[data-testid="quick-start"]').isDisabled(), true);
    if (layout === 'wide') {
      // The today card's motivation stays one line inside the card, a long phrase cut short.
      const line = home.page.locator('[data-testid="today-card"] [data-testid="typewriter"]');
      await line.filter({ hasText: /^“.+”$/ }).waitFor();
      const fit = await line.evaluate((element) => {
        const box = element.getBoundingClientRect();
        const card = element.closest('[data-testid="today-card"]').getBoundingClientRect();
        const fontSize = parseFloat(getComputedStyle(element).fontSize);
        return {
          oneLine: box.height < 2 * fontSize,
          inside: box.left >= card.left && box.right <= card.right,
        };
      });
      assert.deepEqual(fit, { oneLine: true, inside: true });
    }
    await home.page.screenshot({ path: join(screenshotDir, `home-new-${layout}.png`) });
    assert.deepEqual(home.page.problems, []);
    await home.context.close();

    const board = await openTab(newcomer, '/practices', viewport, '[data-testid="practice-board"]');
    await board.page.getByText('Nothing in the bank yet.').waitFor();
    await board.page.screenshot({ path: join(screenshotDir, `practices-new-${layout}.png`) });
    await board.context.close();
  }
});

test('a learner with a week behind them sees it on both tabs, and the numbers follow a finished practice', async () => {
  for (const [layout, viewport] of LAYOUTS) {
    const home = await openTab(regular, '/', viewport, '[data-testid="home"]');
    await home.page.locator('[data-testid="word-total"]', { hasText: '15' }).waitFor();
    assert.equal(await text(home.page, 'due-total'), '7');
    // The level is the highest with five words at or above it (four C1 and one C2; B2 is the
    // most frequent).
    const level = home.page.locator('[data-testid="learner-level"]');
    assert.equal((await level.textContent()).trim(), 'C1');
    assert.equal(await home.page.getAttribute('[data-testid="settled-ring"]', 'data-percent'), '13');
    assert.equal(await home.page.locator('[data-testid="context-tile"]').count(), 4);
    assert.equal(await home.page.locator('[data-testid="level-tile"]').count(), 3);
    // Three words saved today: quick practice wants two more.
    assert.equal(await home.page.locator('[data-testid="quick-start"]').isDisabled(), true);
    await home.page.screenshot({ path: join(screenshotDir, `home-week-${layout}.png`) });
    assert.deepEqual(home.page.problems, []);
    await home.context.close();

    const board = await openTab(regular, '/practices', viewport, '[data-testid="practice-board"]');
    await board.page.locator('[data-testid="due-count"]', { hasText: '7' }).waitFor();
    await board.page.locator('[data-testid="latest-session"]').waitFor();
    await board.page.screenshot({ path: join(screenshotDir, `practices-week-${layout}.png`) });
    await board.context.close();
  }

  // The learner takes today's practice (skipping every question) in another window.
  const call = (method, path, body) => callService(service.url, regular, method, path, body);
  const { data: started } = await call('GET', '/v1/exercises/sessions/current');
  const session = await waitFor(
    async () => {
      const { data } = await call('GET', `/v1/exercises/sessions/${started.id}`);
      return data.status === 'Ready' ? data : null;
    },
    { timeout: 60_000, what: 'the practice to be written' },
  );
  for (const item of session.items) {
    await call('POST', `/v1/exercises/sessions/${session.id}/items/${item.id}/attempts`, {
      submittedAnswer: {},
      responseTimeMs: 1000,
    });
  }
  await call('POST', `/v1/exercises/sessions/${session.id}/complete`);

  const home = await openTab(regular, '/', { width: 1280, height: 800 }, '[data-testid="home"]');
  // Every word of the practice was missed: back to box 1, due again tomorrow, none due now. Both
  // numbers read 0 until their answers arrive, so the page's requests are awaited first.
  await home.page.locator('[data-testid="word-total"]', { hasText: '15' }).waitFor();
  await home.page.waitForLoadState('networkidle');
  assert.equal(await text(home.page, 'due-total'), '0');
  await home.context.close();
});
