// A saved word's detail in Chromium against the real local service: the page wide and narrow,
// the stack of section cards, copying, the report sheet sending a real report, the states of a
// word that cannot be found, and the detail beside the wide word list.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

const run = promisify(execFile);

let workDir;
let pages;
let service;
let browser;
let tokens;
let saved;

const call = (method, path, body) => callService(service.url, tokens, method, path, body);

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-word-detail-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  ({ tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery'));
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  ({ data: saved } = await call('POST', '/v1/vocabularies', {
    language: 'en',
    lemma: 'harbour',
    partOfSpeech: 'noun',
    cefrLevel: 'b1',
    context: 'artifact',
    ipa: 'ˈhɑːbə',
    pluralForm: 'harbours',
    definition: 'a sheltered place where ships can stay',
    synonyms: ['port', 'haven'],
    opposites: ['open sea'],
    examples: ['The boats came back to the harbour.', 'A quiet harbour town.'],
    sourceText: 'We watched the ferries leave the harbour at dawn.',
    captureSource: {
      captureSurface: 'web',
      sourcePlatform: 'wikipedia',
      sourceUrl: 'https://en.wikipedia.org/wiki/Harbor',
    },
  }));
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function openPage(path, viewport, initScript) {
  const opened = await openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    reducedMotion: 'reduce',
    initScript,
  });
  await untilSplashEnds(opened.page);
  return opened;
}

const frontOf = (page) => page.getAttribute('[data-testid="section-stack"]', 'data-front');
const untilFront = (page, key) =>
  page.waitForFunction(
    (expected) => document.querySelector('[data-testid="section-stack"]')?.dataset.front === expected,
    key,
  );

test('the wide page shows the word, moves through its cards and copies only what reached the clipboard', async () => {
  // The clipboard refuses the first write and takes the second.
  const { context, page } = await openPage(`/vocabulary/${saved.id}`, { width: 1280, height: 800 }, () => {
    window.copyAttempts = 0;
    window.copiedTexts = [];
    Object.defineProperty(navigator, 'clipboard', {
      value: {
        writeText: async (text) => {
          window.copyAttempts += 1;
          if (window.copyAttempts === 1) throw new DOMException('Not allowed', 'NotAllowedError');
          window.copiedTexts.push(text);
        },
      },
    });
  });
  await page.getByRole('heading', { name: 'harbour' }).waitFor();
  assert.equal(await frontOf(page), 'definition');
  await page.getByText('"a sheltered place where ships can stay"').waitFor();
  await page.getByText('ˈhɑːbə').waitFor();
  await page.getByText('harbours').waitFor();
  // The logbook card behind shows where the word came from; it has no reviews yet.
  await page.screenshot({ path: join(screenshotDir, 'word-detail-wide.png') });

  const stack = page.getByTestId('section-stack');
  // Only the top strip of a card behind shows.
  const strip = { position: { x: 60, y: 20 } };
  await stack.getByRole('button', { name: 'SYNONYMS & OPPOSITES' }).click(strip);
  await untilFront(page, 'synonyms');
  await stack.getByText('port • haven').waitFor();
  await stack.getByText('open sea').waitFor();

  // A refused copy shows no "COPIED"; an accepted one does.
  await stack.getByRole('button', { name: 'Copy' }).click();
  await page.waitForFunction(() => window.copyAttempts === 1);
  await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
  );
  assert.equal(await stack.getByText('COPIED').count(), 0);
  await stack.getByRole('button', { name: 'Copy' }).click();
  await stack.getByText('COPIED').waitFor();
  assert.deepEqual(await page.evaluate(() => window.copiedTexts), ['port • haven\n≠ open sea']);

  // The wheel: one notch of 60 moves one card on.
  await page.getByRole('heading', { name: 'harbour' }).hover();
  const box = await stack.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + 40);
  await page.mouse.wheel(0, 60);
  await untilFront(page, 'examples');

  // The logbook: empty, with where the word was saved.
  await stack.getByRole('button', { name: 'LOGBOOK' }).click(strip);
  await untilFront(page, 'logbook');
  await stack.getByText(/No reviews yet/).waitFor();
  await stack.getByRole('link', { name: 'Wikipedia' }).waitFor();
  await page.screenshot({ path: join(screenshotDir, 'word-detail-logbook.png') });
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('dragging the front card down shows the previous card, up the next', async () => {
  const { context, page } = await openPage(`/vocabulary/${saved.id}`, { width: 1280, height: 800 });
  await page.getByRole('heading', { name: 'harbour' }).waitFor();
  await untilSplashEnds(page);
  const drag = async (dy) => {
    const box = await page.locator('[data-front=""]').boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + 60;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y + dy / 3, { steps: 3 });
    await page.mouse.move(x, y + dy, { steps: 5 });
    await page.mouse.up();
  };
  await drag(40);
  await untilFront(page, 'logbook');
  await drag(-40);
  await untilFront(page, 'definition');
  // A movement under the threshold leaves the stack as it was.
  await drag(3);
  await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
  );
  assert.equal(await frontOf(page), 'definition');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the report flag of a card opens the sheet with its issue chosen and sends a real report', async () => {
  const { context, page } = await openPage(`/vocabulary/${saved.id}`, { width: 420, height: 860 });
  await page.getByRole('heading', { name: 'harbour' }).waitFor();
  await untilSplashEnds(page);
  await page.screenshot({ path: join(screenshotDir, 'word-detail-narrow.png'), fullPage: true });

  await page.getByTestId('section-stack').getByRole('button', { name: 'Report' }).click();
  const sheet = page.getByTestId('report-sheet');
  await sheet.waitFor();
  assert.equal(await sheet.getByRole('radio', { name: 'Definition' }).getAttribute('aria-checked'), 'true');
  await sheet.getByText('REPORTED WORD').waitFor();
  await sheet.getByLabel('DESCRIBE THE ISSUE').fill('It is also a verb.');
  await page.screenshot({ path: join(screenshotDir, 'word-detail-report-sheet.png') });
  await sheet.getByRole('button', { name: 'SUBMIT REPORT' }).click();
  await page.getByText('Report submitted').waitFor();
  // The sheet closes by itself.
  await page.getByText('Report submitted').waitFor({ state: 'detached', timeout: 10_000 });

  const { stdout } = await run('sqlite3', [
    '-json',
    join(workDir, 'data', 'korvel.db'),
    'SELECT target_type, target_id, target_snapshot, issue_type, description, suggestion FROM content_report',
  ]);
  const [report] = JSON.parse(stdout);
  assert.deepEqual(
    { ...report, target_snapshot: JSON.parse(report.target_snapshot) },
    {
      target_type: 'vocabulary',
      target_id: saved.vocabularyId,
      target_snapshot: { word: 'harbour', pronunciation: 'ˈhɑːbə', level: 'B1' },
      issue_type: 'definition',
      description: 'It is also a verb.',
      suggestion: null,
    },
  );
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a word that is not there, or a shared entry the learner has not saved, is not found', async () => {
  for (const path of ['/vocabulary/999999', '/vocabulary/999999?by=vocabulary']) {
    const { context, page } = await openPage(path, { width: 1280, height: 800 });
    await page.getByText('Couldn’t find this word.').waitFor();
    await context.close();
  }
  // By the shared entry's id, the learner's saved word opens.
  const { context, page } = await openPage(`/vocabulary/${saved.vocabularyId}?by=vocabulary`, {
    width: 1280,
    height: 800,
  });
  await page.getByRole('heading', { name: 'harbour' }).waitFor();
  await context.close();
});

test('the wide word list shows the selected word beside it', async () => {
  const { context, page } = await openPage('/vocabularys', { width: 1280, height: 800 });
  const panel = page.getByTestId('word-detail-panel');
  await panel.getByRole('heading', { name: 'harbour' }).waitFor();
  await panel.getByRole('button', { name: 'SHARE' }).waitFor();
  await page.screenshot({ path: join(screenshotDir, 'word-bank-wide-detail.png') });
  await context.close();
});
