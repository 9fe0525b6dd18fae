// After a practice in Chromium against the real local service: the run's mistakes, the
// worksheet of the session printed with its answer key (rendered to PDF and read back), and
// quick practice with the words saved today.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startLocalService } from '../support/local-service.mjs';
import {
  answerByKeyboard,
  createPracticeLearner,
  PRACTICE_WORDS,
  preparedSession,
  storedAnswerKeys,
} from '../support/practice-learner.mjs';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { keepPrintedPages, printedPages, renderToPdf } from './support/printed-pages.mjs';

let workDir;
let pages;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-practice-review-'));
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

const open = (path, tokens, initScript) =>
  openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport: { width: 1280, height: 900 },
    reducedMotion: 'reduce',
    initScript,
  });

test('a finished run shows its mistakes and prints its worksheet with the answer key', async () => {
  const { tokens, call } = await createPracticeLearner(service.url, 'ada');
  const session = await preparedSession(call);
  const keys = await storedAnswerKeys(join(workDir, 'data'), session.id);
  const { context, page } = await open(`/practice/${session.id}`, tokens, keepPrintedPages);
  await untilSplashEnds(page);

  let wrong = 0;
  for (const [index, item] of session.items.entries()) {
    await page.waitForFunction(
      (n) => document.querySelector('[data-testid="runner-position"]')?.textContent?.startsWith(`${n} /`),
      index + 1,
    );
    const right = index % 3 !== 1;
    const graded = await answerByKeyboard(page, item, keys.get(item.id), right);
    if (!graded) wrong += 1;
    await page
      .locator(`[role="list"] [role="listitem"]:nth-child(${index + 1})[data-result]`)
      .waitFor({ timeout: 20_000 });
  }
  await page.getByTestId('practice-result').waitFor({ timeout: 30_000 });
  assert.ok(wrong > 0);

  await page.getByRole('button', { name: 'Mistakes' }).click();
  await page.getByTestId('mistakes-screen').waitFor();
  assert.equal(await page.getByTestId('mistakes-count').textContent(), `${wrong} mistakes`);
  assert.equal(await page.getByTestId('mistake').count(), wrong);
  await page.screenshot({ path: join(screenshotDir, 'practice-mistakes.png') });
  await page.getByRole('button', { name: 'BACK TO RESULTS' }).last().click();
  await page.getByTestId('practice-result').waitFor();

  // The worksheet asks first; "With answer key" is the confirmation.
  page.once('dialog', (dialog) => {
    assert.match(dialog.message(), /Include the answer key\?/);
    void dialog.accept();
  });
  await page.getByRole('button', { name: 'PDF' }).click();
  const [html] = await printedPages(page);
  const text = await renderToPdf(context, html, join(screenshotDir, 'practice-worksheet.pdf'));
  assert.match(text, /Practice Worksheet/);
  assert.match(text, new RegExp(`${session.items.length} questions`));
  assert.match(text, /Answer Key/);
  // The letter grid keeps its rows: a line of letters separated by single spaces.
  const grid = session.items.find((item) => item.type === 'LetterGrid');
  if (grid) {
    const { cells, size } = grid.prompt;
    const rows = [];
    for (let at = 0; at < cells.length; at += size) rows.push(cells.slice(at, at + size).join(''));
    // Printed letters may come back closer together or apart, but each row on its own line.
    assert.ok(text.replace(/ +/g, '').includes(rows.join('\n')), `the grid ${rows.join('/')} lost its rows`);
  }
  for (const [index] of session.items.entries()) assert.match(text, new RegExp(`\\b${index + 1}\\. `));
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('quick practice flips the words saved today', async () => {
  const { tokens } = await createPracticeLearner(service.url, 'bob');
  const { context, page } = await open('/practice/quick', tokens);
  await untilSplashEnds(page);
  await page.getByTestId('quick-card').waitFor();
  assert.equal(await page.getByTestId('quick-counter').textContent(), `1 / ${PRACTICE_WORDS.length}`);
  await page.screenshot({ path: join(screenshotDir, 'quick-practice-front.png') });
  await page.getByTestId('quick-card').click();
  // Oldest first: the first word saved.
  await page.getByText(PRACTICE_WORDS[0][0], { exact: true }).waitFor();
  await page.getByRole('button', { name: 'SOURCE TEXT' }).click();
  await page.getByTestId('quick-panel').getByText(PRACTICE_WORDS[0][1], { exact: false }).waitFor();
  await page.screenshot({ path: join(screenshotDir, 'quick-practice-back.png') });
  await page.getByRole('button', { name: 'NEXT \u2192' }).click();
  assert.equal(await page.getByTestId('quick-counter').textContent(), `2 / ${PRACTICE_WORDS.length}`);
  assert.deepEqual(page.problems, []);
  await context.close();
});
