// Duels and statistics in Chromium against the real local service, with two learners: Ada
// finishes a practice and sends it as a duel from its result screen; Bob, another learner of the
// same service, opens the link in a browser, signs in on the page, answers the same questions
// and sees both scores; Ada's duel list, duel result and statistics then show Bob's score. A
// learner with nothing yet sees every statistics card's empty text.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import {
  PRACTICE_WORDS,
  preparedSession,
  serviceCaller,
  storedAnswerKeys,
} from '../support/practice-learner.mjs';
import {
  API_ORIGIN,
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';

const PASSWORD = 'correct horse battery';
// Where Ada met her words and what they were about: the statistics' origins and contexts.
const PLATFORMS = ['youtube', 'bbc', 'medium', 'netflix'];
const CONTEXTS = ['travel', 'work', 'home', 'school', 'food', 'sport'];

let workDir;
let pages;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-challenges-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  await mkdir(screenshotDir, { recursive: true });
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

/** A learner with the practice words saved from several sources and contexts. */
async function learnerWithHistory(name) {
  const { tokens } = await createOnboardedLearner(service.url, name, PASSWORD);
  const call = serviceCaller(service.url, tokens);
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  for (const [index, [word, passage]] of PRACTICE_WORDS.entries()) {
    const analysis = await call('POST', '/v1/lexicons/analyze', { word, selectedText: passage });
    await call('POST', '/v1/vocabularies', {
      ...analysis,
      language: 'en',
      sourceText: passage,
      context: CONTEXTS[index % CONTEXTS.length],
      captureSource: { captureSurface: 'web', sourcePlatform: PLATFORMS[index % PLATFORMS.length] },
    });
  }
  return { tokens, call };
}

/** The answer an item's key asks for, or a wrong one. */
function answerFromKey(key, right) {
  if (key.correctOptionId !== undefined) return { selectedOptionId: right ? key.correctOptionId : 'none' };
  if (key.pairs) {
    return {
      pairs: key.pairs.map((pair) => ({
        vocabularyId: pair.vocabularyId,
        submittedValue: right ? pair.correctValue : '?',
      })),
    };
  }
  return { answer: right ? key.correctAnswer : '' };
}

async function openAs(tokens, path, viewport = { width: 1280, height: 900 }) {
  const opened = await openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    reducedMotion: 'reduce',
    permissions: ['clipboard-read', 'clipboard-write'],
  });
  // The copied-link notice is the page's alert; it is acknowledged like a person would.
  opened.page.on('dialog', (dialog) => void dialog.accept());
  await untilSplashEnds(opened.page);
  return opened;
}

/** Fills the challenge page's form: the learner's sign-in and every answer from the keys. */
async function answerChallengePage(page, items, keys, username) {
  await page.fill('#username', username);
  await page.fill('#password', PASSWORD);
  for (const [index, item] of items.entries()) {
    const key = keys.get(item.id);
    const field = `q${index}`;
    if (key.correctOptionId !== undefined) {
      await page.check(`input[name="${field}"][value="${key.correctOptionId}"]`);
    } else if (key.pairs) {
      for (const pair of key.pairs) {
        await page.selectOption(`select[name="${field}-${pair.vocabularyId}"]`, { label: pair.correctValue });
      }
    } else {
      await page.fill(`input[name="${field}"]`, key.correctAnswer);
    }
  }
}

test('a finished practice goes out as a duel, another learner plays it, and both see the scores', async () => {
  const ada = await learnerWithHistory('ada');
  const session = await preparedSession(ada.call);
  const keys = await storedAnswerKeys(join(workDir, 'data'), session.id);
  // Ada gets every other question right.
  for (const [index, item] of session.items.entries()) {
    await ada.call('POST', `/v1/exercises/sessions/${session.id}/items/${item.id}/attempts`, {
      submittedAnswer: answerFromKey(keys.get(item.id), index % 2 === 0),
      responseTimeMs: 1200,
    });
  }
  const completion = await ada.call('POST', `/v1/exercises/sessions/${session.id}/complete`);

  // The result screen of the finished practice sends it as a duel; its board appears with Ada.
  const result = await openAs(ada.tokens, `/practice/${session.id}`, { width: 700, height: 1100 });
  await result.page.getByTestId('practice-result').waitFor();
  await untilSplashEnds(result.page);
  await result.page.screenshot({ path: join(screenshotDir, 'practice-result-dials.png'), fullPage: true });
  await result.page.getByRole('button', { name: 'Duel' }).click();
  await result.page.getByTestId('leaderboard-row').first().waitFor({ timeout: 30_000 });
  const challenge = await ada.call('GET', `/v1/challenges/by-session/${session.id}`);
  assert.equal(await result.page.getByRole('button', { name: 'Duel' }).count(), 0, 'a second duel offered');
  const copied = await result.page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, `${API_ORIGIN}/challenge/${encodeURIComponent(challenge.token)}`);
  await result.context.close();

  // Bob opens the link in a browser, signs in on the page and answers everything right.
  const bob = await createOnboardedLearner(service.url, 'bob', PASSWORD);
  const bobCall = serviceCaller(service.url, bob.tokens);
  await bobCall('PATCH', '/v1/leaderboard/name', { displayName: 'Bob' });
  const linkPage = await (await browser.newContext()).newPage();
  await linkPage.goto(`${service.url}/challenge/${encodeURIComponent(challenge.token)}`);
  assert.match(await linkPage.title(), /challenges you/);
  await answerChallengePage(linkPage, session.items, keys, 'bob');
  await linkPage.screenshot({ path: join(screenshotDir, 'challenge-link-page.png'), fullPage: true });
  await Promise.all([linkPage.waitForNavigation(), linkPage.click('button[type="submit"]')]);
  const n = session.items.length;
  assert.equal(await linkPage.title(), `You got ${n} of ${n}`);
  const board = await linkPage.locator('ol.board li').allTextContents();
  assert.deepEqual(board[0], 'Bob: 100.0%');
  assert.match(board[1], /^ada: .*% \(sent it\)$/);
  await linkPage.screenshot({ path: join(screenshotDir, 'challenge-link-answered.png'), fullPage: true });
  await linkPage.context().close();

  // Ada's duel list on the board shows Bob's correct answers against hers.
  const adaCorrect = Math.round((completion.score / 100) * n);
  const boardPage = await openAs(ada.tokens, '/practices');
  const row = boardPage.page.getByTestId('duel-row').first();
  await row.waitFor({ timeout: 30_000 });
  assert.equal(await row.getAttribute('aria-label'), 'Bob');
  assert.equal(await row.getByTestId('duel-score').textContent(), `${adaCorrect} – ${n}`);
  assert.equal(await row.getAttribute('data-outcome'), adaCorrect < n ? 'lost' : 'drew');
  await boardPage.page.getByTestId('duels').screenshot({ path: join(screenshotDir, 'duels-card.png') });
  await boardPage.page
    .getByTestId('challenge')
    .screenshot({ path: join(screenshotDir, 'challenge-card.png') });
  // The picker lists the finished practice as already sent.
  await boardPage.page.getByTestId('challenge-pick').click();
  const source = boardPage.page.getByTestId('duel-source').first();
  await source.waitFor();
  assert.equal(await source.getAttribute('data-session-id'), session.id);
  await source.getByTestId('already-sent').waitFor();
  await boardPage.page.screenshot({ path: join(screenshotDir, 'duel-source-picker.png') });
  await boardPage.page.keyboard.press('Escape');
  await source.waitFor({ state: 'hidden' });

  // Its row opens the duel result: Ada's own score and the board with both of them.
  await row.click();
  await boardPage.page.getByTestId('duel-result').waitFor({ timeout: 30_000 });
  const scores = await boardPage.page.getByTestId('leaderboard-score').allTextContents();
  assert.deepEqual(scores, ['100%', `${Math.round(completion.score)}%`]);
  assert.equal(
    await boardPage.page.getByTestId('duel-correct').locator('div').first().textContent(),
    String(adaCorrect),
  );
  assert.equal(
    await boardPage.page.getByTestId('rematch-line').textContent(),
    adaCorrect < n
      ? 'They are ahead of you. Post it and get your rematch.'
      : 'Dead level. One of you has to break the tie.',
  );
  await boardPage.page.screenshot({ path: join(screenshotDir, 'duel-result.png'), fullPage: true });
  await boardPage.context.close();

  // The statistics tab: origins from four platforms, contexts with "other", the quality figure,
  // and the duel.
  const stats = await openAs(ada.tokens, '/statistics', { width: 1280, height: 900 });
  await stats.page.getByTestId('statistics-duel-row').first().waitFor({ timeout: 30_000 });
  // The origins come with their own request, which may answer after the duels'.
  await stats.page
    .getByTestId('origin-bar')
    .nth(PLATFORMS.length - 1)
    .waitFor({ timeout: 30_000 });
  assert.equal(await stats.page.getByTestId('origin-bar').count(), PLATFORMS.length);
  const chips = await stats.page.getByTestId('context-chip').allTextContents();
  assert.equal(chips.length, 5);
  assert.match(chips[4], /^#other/);
  assert.equal(
    await stats.page.getByTestId('statistics-duel-score').first().textContent(),
    `${adaCorrect} – ${n}`,
  );
  await stats.page.getByTestId('quality-curve').waitFor();
  await untilSplashEnds(stats.page);
  await stats.page.screenshot({ path: join(screenshotDir, 'statistics-history.png') });
  // "other" opens the word bank filtered by the contexts behind its count.
  await stats.page.getByTestId('context-chip').nth(4).click();
  await stats.page.waitForURL(/\/vocabularys/);
  const filtered = await stats.page.evaluate(() => window.location.pathname);
  assert.equal(filtered, '/vocabularys');
  await stats.context.close();
});

test('a learner with nothing yet sees the empty text of every statistics card', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'cyd', PASSWORD);
  await serviceCaller(service.url, tokens)('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  for (const viewport of [
    { width: 1280, height: 900 },
    { width: 420, height: 900 },
  ]) {
    const { page, context } = await openAs(tokens, '/statistics', viewport);
    await page.getByText('No duels yet.', { exact: false }).waitFor({ timeout: 30_000 });
    for (const text of [
      'None of your words carry a source yet.',
      'Answer a few questions',
      'Nothing in the bank yet.',
    ]) {
      assert.equal(await page.getByText(text, { exact: false }).count(), 1, text);
    }
    await untilSplashEnds(page);
    const body = await page.locator('[data-testid="statistics"]').textContent();
    assert.doesNotMatch(body, /NaN|undefined|Infinity/);
    await page.screenshot({ path: join(screenshotDir, `statistics-empty-${viewport.width}.png`) });
    assert.deepEqual(page.problems, []);
    await context.close();
  }
});

test('the flag on an exercise item sends a report about that item', async () => {
  const { tokens, call } = await learnerWithHistory('dora');
  const session = await preparedSession(call);
  const { page, context } = await openAs(tokens, `/practice/${session.id}`);
  await page.getByTestId('runner-position').waitFor({ timeout: 30_000 });
  await untilSplashEnds(page);
  await page.getByRole('button', { name: 'report' }).click();
  await page.getByText('REPORTED EXERCISE').waitFor();
  await page.getByRole('radio', { name: 'Question Wrong' }).click();
  await page
    .getByPlaceholder("Briefly describe what's incorrect...")
    .fill('The prompt names the wrong word.');
  await page.screenshot({ path: join(screenshotDir, 'runner-report-sheet.png') });
  await page.getByRole('button', { name: 'SUBMIT REPORT' }).click();
  await page.getByText('Report submitted').waitFor();
  assert.deepEqual(page.problems, []);
  await context.close();
});
