// Exporting words from the word bank in Chromium against the real local service: fifty words,
// some of them awkward, selected and exported as CSV, flash cards and JSON (browser downloads)
// and printed as a review page, which is rendered to PDF and read back.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { parse } from 'csv-parse/sync';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { keepPrintedPages, printedPages, renderToPdf } from './support/printed-pages.mjs';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

// Saved first, so they come last in the list (newest first).
const AWKWARD = [
  { lemma: 'say "hi"', definition: 'greet, briefly', sourceText: 'She said "hi", then left.' },
  { lemma: '=SUM(A1:A9)', definition: '+1 more', sourceText: '@once, and\nagain' },
  { lemma: 'שלום', definition: 'سلام عليكم', sourceText: 'Bonne journée 😀👍🏽' },
  { lemma: '<b>bold</b>', definition: 'tab\there & <there>', sourceText: '' },
];
const WORDS = [
  ...AWKWARD,
  ...Array.from({ length: 46 }, (_, n) => ({
    lemma: `word${String(n + 1).padStart(2, '0')}`,
    definition: `the meaning of word ${n + 1}`,
    sourceText: n % 2 === 0 ? `A sentence with word ${n + 1} in it.` : '',
  })),
];

let workDir;
let pages;
let service;
let browser;
let tokens;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-word-export-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  await mkdir(screenshotDir, { recursive: true });
  ({ tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery'));
  await callService(service.url, tokens, 'PATCH', '/v1/preferences', { helpGuideEnabled: false });
  for (const word of WORDS) {
    await callService(service.url, tokens, 'POST', '/v1/vocabularies', {
      language: 'en',
      partOfSpeech: 'noun',
      cefrLevel: 'b1',
      context: 'communication',
      ...word,
      sourceText: word.sourceText || undefined,
    });
  }
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

/** The word bank with every word loaded and selected, and the export sheet open. */
async function openExportSheet(initScript) {
  const opened = await openSignedInPage(browser, `${pages.url}/vocabularys`, {
    serviceUrl: service.url,
    tokens,
    viewport: { width: 420, height: 860 },
    reducedMotion: 'reduce',
    acceptDownloads: true,
    initScript,
  });
  const { page } = opened;
  await page.locator('[data-testid="word-bank"]').waitFor();
  await untilSplashEnds(page);
  // Down to the oldest word, so that every page is loaded.
  await page.waitForFunction(() => {
    const list = document.querySelector('[data-testid="word-list"]');
    list?.scrollTo(0, list.scrollHeight);
    return [...document.querySelectorAll('[data-testid="word-card"]')].some((card) =>
      card.textContent.includes('say "hi"'),
    );
  });
  await page.$eval('[data-testid="word-list"]', (list) => list.scrollTo(0, 0));
  // The list builds the rows at the top as it follows the scroll: wait for the first one.
  await page.locator('[data-index="0"] [data-testid="word-card"]').waitFor();
  // Selection mode through the first card's swipe panel. A drag the page read as a tap (a
  // busy machine delivers the moves late) leaves the panel closed: swipe again until it opens.
  const card = page.locator('[data-testid="word-card"] [role="button"]').first();
  const select = page.getByRole('button', { name: 'SELECT', exact: true });
  for (let attempt = 1; ; attempt += 1) {
    const box = await card.boundingBox();
    await page.mouse.move(box.x + box.width - 20, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 40, box.y + box.height / 2, { steps: 8 });
    await page.mouse.up();
    const opened = await select
      .waitFor({ timeout: 5000 })
      .then(() => true)
      .catch(() => false);
    if (opened) break;
    if (attempt === 5) throw new Error('the swipe panel of the first card never opened');
  }
  await select.click();
  await page.getByRole('button', { name: 'SELECT ALL' }).click();
  await page.getByText('50 items selected').waitFor();
  await page.getByRole('button', { name: 'EXPORT', exact: true }).click();
  await page.getByTestId('export-sheet').waitFor();
  return opened;
}

async function download(page, option) {
  const [file] = await Promise.all([
    page.waitForEvent('download'),
    page.getByTestId('export-sheet').getByRole('button', { name: option }).click(),
  ]);
  const path = join(workDir, file.suggestedFilename());
  await file.saveAs(path);
  // The sheet closes once the export is done.
  await page.getByTestId('export-sheet').waitFor({ state: 'detached' });
  return { name: file.suggestedFilename(), text: await readFile(path, 'utf8') };
}

test('fifty words download as CSV, flash cards and JSON that agree with the word bank', async () => {
  const { context, page } = await openExportSheet();
  await page.screenshot({ path: join(screenshotDir, 'word-export-sheet.png') });

  const json = await download(page, /^JSON/);
  assert.match(json.name, /^korvel-export-\d+\.json$/);
  const rows = JSON.parse(json.text);
  assert.equal(rows.length, 50);
  // Newest first, as the list shows them.
  assert.deepEqual(
    rows.map((row) => row.word),
    WORDS.map((word) => word.lemma).reverse(),
  );
  for (const row of rows) {
    const saved = WORDS.find((word) => word.lemma === row.word);
    assert.equal(row.definition, saved.definition);
    assert.equal(row.example, saved.sourceText || undefined);
    assert.equal(row.cefrLevel, 'B1');
  }

  await page.getByRole('button', { name: 'EXPORT', exact: true }).click();
  const csv = await download(page, /^CSV/);
  assert.match(csv.name, /^korvel-export-\d+\.csv$/);
  const inert = (field) => (/^[=+\-@\t\r]/.test(field) ? `'${field}` : field);
  assert.deepEqual(parse(csv.text), [
    ['Word', 'Definition', 'Context', 'CEFR Level', 'Example'],
    ...rows.map((row) =>
      [row.word, row.definition, row.context, row.cefrLevel, row.example ?? ''].map(inert),
    ),
  ]);

  await page.getByRole('button', { name: 'EXPORT', exact: true }).click();
  const cards = await download(page, /^Anki/);
  assert.match(cards.name, /^korvel-export-\d+\.txt$/);
  const lines = cards.text.split('\n');
  assert.deepEqual(lines.slice(0, 2), ['#separator:tab', '#html:true']);
  assert.equal(lines.length, 52);
  assert.ok(lines.slice(2).every((line) => line.split('\t').length === 2));
  const card = (front) => lines.find((line) => line.startsWith(`${front}\t`));
  assert.equal(card('=SUM(A1:A9)'), '=SUM(A1:A9)\t+1 more \u2014 @once, and again');
  assert.equal(card('&lt;b&gt;bold&lt;/b&gt;'), '&lt;b&gt;bold&lt;/b&gt;\ttab here &amp; &lt;there&gt;');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the printed review page of fifty words, rendered to PDF', async () => {
  const { context, page } = await openExportSheet(keepPrintedPages);
  await page.getByTestId('export-sheet').getByRole('button', { name: /^PDF/ }).click();
  await page.getByTestId('export-sheet').waitFor({ state: 'detached' });
  const [html] = await printedPages(page);
  const text = await renderToPdf(context, html, join(screenshotDir, 'word-export-review.pdf'));
  assert.match(text, /Vocabulary Review/);
  assert.match(text, /50 words - Exported /);
  for (const word of WORDS) assert.ok(text.includes(word.lemma), `${word.lemma} is not on the page`);
  // Markup in a word prints as text.
  assert.ok(text.includes('<b>bold</b>'));
  await context.close();
});
