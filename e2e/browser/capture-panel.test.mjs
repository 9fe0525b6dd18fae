// The capture panel's page in Chromium, dressed as the desktop's panel window by a stand-in
// bridge, against the real local service: pick words, LOOK UP, read the streamed analysis,
// save; with the service stopped the save is queued with its full body.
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

const PASSAGE = 'Winning took a persistent effort. It finally paid off after years of hard work.';

let workDir;
let pages;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-capture-panel-'));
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

// What the panel window's page finds of the host: its label, and commands that are recorded.
function panelBridge() {
  const calls = [];
  window.__hostCalls = calls;
  const panelWindow = {
    label: 'capture',
    hide: async () => calls.push({ command: 'hide' }),
    startDragging: async () => {},
  };
  window.hostBridge = {
    core: {
      invoke: async (command, args) => {
        calls.push({ command, args });
        return null;
      },
    },
    event: { listen: async () => () => {} },
    webviewWindow: { getCurrentWebviewWindow: () => panelWindow },
    window: { getCurrentWindow: () => panelWindow },
  };
}

async function openPanel(tokens, text) {
  const opened = await openSignedInPage(browser, `${pages.url}/capture?${new URLSearchParams({ text })}`, {
    serviceUrl: service.url,
    tokens,
    initScript: panelBridge,
    viewport: { width: 680, height: 600 },
    colorScheme: 'dark',
    // The pulsing action button never holds still for a click; the pulses are not under test.
    reducedMotion: 'reduce',
  });
  await opened.page.waitForSelector('[data-testid="capture-panel"]');
  return opened;
}

const token = (page, text) =>
  page.locator('[data-testid="token-picker"] button', {
    hasText: new RegExp(`^${text}$`),
  });

async function lookUp(page, ...words) {
  for (const word of words) await token(page, word).click();
  // LOOK UP once the learner's profiles are in (before, the text's language counts as one to add).
  await page.waitForFunction(() => {
    const action = document.querySelector('[data-testid="capture-action"]');
    return action && !action.disabled && action.textContent.includes('LOOK UP');
  });
  await page.click('[data-testid="capture-action"]');
  await page.waitForSelector('[data-testid="capture-panel"][data-mode="result"]');
  // The final result is in once the idle save label pulses.
  await page.waitForSelector('[data-testid="capture-save"]:enabled .capture-save-pulse');
}

const saveLabel = (page) => page.textContent('[data-testid="capture-save"]');

test('the panel analyses picked words and saves them with their passage', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  const { context, page } = await openPanel(tokens, PASSAGE);

  // Nothing selected yet: once the learner's English profile is known the footer gives the
  // hint (until then the text's language counts as one to add); the panel asked to be fitted.
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="capture-footer"]')?.textContent?.includes('TAP UP TO 3 IN A ROW'),
  );
  const resizes = await page.evaluate(() =>
    window.__hostCalls.filter((c) => c.command === 'resize_capture_panel'),
  );
  assert.ok(resizes.length >= 1 && resizes[0].args.height > 0);

  await lookUp(page, 'effort');
  assert.equal(await page.textContent('[data-testid="capture-result-word"]'), 'effort');
  await page.screenshot({
    path: join(screenshotDir, 'capture-panel-analysis.png'),
  });

  await page.click('[data-testid="capture-save"]');
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="capture-save"]')?.textContent?.includes('SAVED TO KORVEL'),
  );
  const words = (await savedWords(service.url, tokens)).data;
  assert.deepEqual(
    words.map((word) => [word.vocabulary.lemma, word.vocabulary.sourceText]),
    // The service answers with the word's own sentence as the passage, and that is stored.
    [['effort', 'Winning took a persistent effort.']],
  );
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('with the service stopped a save is queued with its whole body', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'bob', 'correct horse battery');
  const { context, page } = await openPanel(tokens, PASSAGE);
  await lookUp(page, 'hard', 'work');
  assert.equal(await page.textContent('[data-testid="capture-result-word"]'), 'hard work');

  const { port } = service;
  await service.stop();
  try {
    await page.click('[data-testid="capture-save"]');
    await page.waitForFunction(() =>
      document.querySelector('[data-testid="capture-save"]')?.textContent?.includes('PENDING SYNC'),
    );
    assert.match(await page.textContent('[data-testid="capture-panel"]'), /You're offline/);
    const queued = await page.evaluate(() =>
      JSON.parse(localStorage.getItem('@korvel/pending-vocabularies')),
    );
    assert.equal(queued.length, 1);
    const [entry] = queued;
    const body = entry.payload ?? entry;
    assert.equal(body.sourceText, 'It finally paid off after years of hard work.');
    assert.equal(body.lemma, 'hard work');
    assert.deepEqual(body.captureSource, { captureSurface: 'desktop' });
  } finally {
    service = await startLocalService({
      dataDir: join(workDir, 'data'),
      port,
      browserOrigins: [pages.url],
    });
  }
  await context.close();
});

test('an unpicked word’s dotted line darkens under the pointer; a picked word keeps its line', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'cyd', 'correct horse battery');
  const { context, page } = await openPanel(tokens, PASSAGE);
  const word = token(page, 'effort');
  await word.waitFor();
  const line = () => word.evaluate((element) => getComputedStyle(element).borderBottomColor);
  const rest = await line();
  await word.hover();
  const hovered = await line();
  assert.notEqual(hovered, rest);
  await page.mouse.move(0, 0);
  assert.equal(await line(), rest);

  await word.click();
  await page.mouse.move(0, 0);
  const picked = await line();
  assert.notEqual(picked, rest);
  await word.hover();
  assert.equal(await line(), picked);
  await context.close();
});
