// The dialogues deck, the player and the script in Chromium against the real local service:
// themes from the learner's saved words, a request refused while another is written, a failed
// dialogue written again, playing with a speech engine whose lines fail (not heard) and then
// succeed (heard), the script with its translations, the copy and the printed worksheet.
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
import { waitFor } from '../desktop/harness.mjs';

const run = promisify(execFile);

const WORDS = [
  ['apple', 'food', 'She ate an apple after lunch and felt better.', 'fruit with red or green skin', 'Apfel'],
  ['bread', 'food', 'The baker sold fresh bread every morning.', 'food made of flour and baked', 'Brot'],
  ['cheese', 'food', 'We bought some cheese at the market on Sunday.', 'food made from milk', 'Käse'],
  ['soup', 'food', 'Her grandmother made a pot of soup for the whole family.', 'liquid food', 'Suppe'],
  ['dog', 'animal', 'The dog slept by the door all afternoon.', 'a domestic animal', 'Hund'],
  ['horse', 'animal', 'A horse stood alone in the wet field.', 'a large animal people ride', 'Pferd'],
  ['goat', 'animal', 'The goat climbed onto the roof of the shed.', 'a small horned animal', 'Ziege'],
  ['sparrow', 'animal', 'A sparrow landed on the window sill.', 'a small brown bird', 'Spatz'],
  ['fern', 'plant', 'A fern grew in the shade of the old wall.', 'a plant with feathery leaves', 'Farn'],
];

let workDir;
let pages;
let service;
let browser;
let tokens;

const call = (method, path, body) => callService(service.url, tokens, method, path, body);
const sql = (statement) =>
  run('sqlite3', [join(workDir, 'data', 'korvel.db'), `PRAGMA busy_timeout = 5000;\n${statement}`]);

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-dialogues-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  ({ tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery'));
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false, nativeLanguage: 'de' });
  for (const [lemma, context, sourceText, definition, translation] of WORDS) {
    await call('POST', '/v1/vocabularies', {
      language: 'en',
      lemma,
      partOfSpeech: 'noun',
      context,
      definition,
      sourceText,
      translations: { de: { translation } },
    });
  }
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

// A speech engine whose lines all fail while `window.speechFails` is true, and end otherwise;
// the clipboard and printing are recorded.
function fakeEngine() {
  window.speechFails = true;
  window.spoken = [];
  window.copiedTexts = [];
  class FakeUtterance {
    constructor(text) {
      this.text = text;
      this.onend = null;
      this.onerror = null;
    }
  }
  const synthesis = new EventTarget();
  synthesis.getVoices = () => [];
  synthesis.cancel = () => {};
  synthesis.speak = (utterance) => {
    window.top.spoken.push(utterance.text);
    setTimeout(() => {
      if (window.top.speechFails) utterance.onerror?.({ error: 'synthesis-failed' });
      else utterance.onend?.({});
    }, 20);
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synthesis, configurable: true });
  window.SpeechSynthesisUtterance = FakeUtterance;
  Object.defineProperty(navigator, 'clipboard', {
    value: { writeText: async (text) => void window.copiedTexts.push(text) },
  });
  // The worksheet prints from a frame of its own.
  window.print = () => {
    window.top.printed = document.documentElement.outerHTML;
  };
}

async function openDeck(viewport = { width: 1280, height: 800 }) {
  const opened = await openSignedInPage(browser, `${pages.url}/vocabularys`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    reducedMotion: 'reduce',
    initScript: fakeEngine,
  });
  await opened.page.locator('[data-testid="word-bank"]').waitFor();
  await untilSplashEnds(opened.page);
  await opened.page.getByRole('tab', { name: 'TALKS' }).click();
  await opened.page.getByTestId('dialogue-list').waitFor();
  return opened;
}

const themeButton = (page, context) => page.getByRole('button', { name: new RegExp(`^#${context}`) });
const rows = (page) => page.getByTestId('dialogue-row');

test('themes, a request refused while one is written, a failed one written again', async () => {
  const { context, page } = await openDeck();
  await page.getByText('Pick a theme above and one will be written from your own words.').waitFor();
  assert.equal(await themeButton(page, 'food').textContent(), '#food4 WORDS');
  assert.equal(await themeButton(page, 'plant').textContent(), '#plant3 MORE WORDS');
  assert.equal(await themeButton(page, 'plant').isDisabled(), true);
  await page.screenshot({ path: join(screenshotDir, 'dialogues-themes.png') });

  // A dialogue held as being written: its theme is busy, and another request is refused.
  await sql(
    "INSERT INTO dialogue (id, learner_id, status, context, target_language, created_at) SELECT 'held', id, 'pending', 'animal', 'en', strftime('%s') FROM learner WHERE username = 'ada';",
  );
  await page.reload();
  await page.getByRole('tab', { name: 'TALKS' }).click();
  await page.getByText('Writing one from #animal').waitFor();
  assert.equal(await themeButton(page, 'animal').isDisabled(), true);
  await themeButton(page, 'food').click();
  await page.getByText('One is already being written. It will appear in a moment.').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'dialogues-writing.png') });

  // The list is polled while one is pending: the failure shows, and pressing it writes it again.
  await sql("UPDATE dialogue SET status = 'failed' WHERE id = 'held';");
  await page.getByText('This one could not be written').waitFor({ timeout: 15_000 });
  await rows(page).first().click();
  await page.locator('[data-testid="dialogue-row"][data-status="ready"]').waitFor({ timeout: 15_000 });
  assert.match(await rows(page).first().textContent(), /Animals: .*UNHEARD/);
  await context.close();
});

test('a dialogue is requested, played, read in its script, copied and printed', async () => {
  const { context, page } = await openDeck();
  await themeButton(page, 'food').click();
  const ready = page.locator('[data-testid="dialogue-row"][data-status="ready"]', { hasText: 'Food' });
  await ready.waitFor({ timeout: 15_000 });
  // The saved words of the dialogue are listed on its row.
  assert.match(await ready.textContent(), /apple/);
  await page.screenshot({ path: join(screenshotDir, 'dialogue-list.png') });

  const { data: list } = await call('GET', '/v1/dialogues');
  const written = list.find((dialogue) => dialogue.context === 'food');
  assert.equal(written.status, 'ready');
  await ready.click();
  await page.waitForURL(`**/dialogue/${written.id}`);
  await page.getByTestId('dialogue-controls').waitFor();
  const turnCount = written.turns.length;
  assert.equal(await page.getByRole('button', { name: /^Go to turn/ }).count(), turnCount);

  // Every line fails: the run ends and the dialogue is not counted as heard.
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(async () => (await page.evaluate(() => window.spoken.length)) >= turnCount, {
    what: 'every line tried',
  });
  await page.getByRole('button', { name: 'Play' }).waitFor();
  assert.equal((await call('GET', `/v1/dialogues/${written.id}`)).data.heardCount, 0);

  // Lines that end: played to the end, it is heard once.
  await page.evaluate(() => {
    window.speechFails = false;
  });
  await page.getByRole('button', { name: 'Play' }).click();
  await waitFor(async () => (await call('GET', `/v1/dialogues/${written.id}`)).data.heardCount === 1, {
    what: 'heard',
  });
  await page.getByText(`Turn ${turnCount} of ${turnCount}`).first().waitFor();
  await page.screenshot({ path: join(screenshotDir, 'dialogue-player.png') });

  // A segment goes to its own turn.
  await page.getByRole('button', { name: 'Go to turn 2' }).click();
  await page.getByText(`Turn 2 of ${turnCount}`).first().waitFor();

  // The script: translations hidden until asked for, then copied and printed.
  await page.getByRole('button', { name: 'Script and export' }).click();
  const sheet = page.getByTestId('script-sheet');
  await sheet.waitFor();
  assert.equal(await sheet.getByTestId('script-turn').count(), turnCount);
  assert.equal(await sheet.getByTestId('translation').count(), 0);
  await sheet.getByRole('switch', { name: 'Show all' }).click();
  const translations = await sheet.getByTestId('translation').allTextContents();
  assert.ok(
    translations.some((text) => text.includes('Apfel')),
    translations.join(' | '),
  );
  await page.screenshot({ path: join(screenshotDir, 'dialogue-script.png') });

  await sheet.getByRole('button', { name: 'Copy the text' }).click();
  await sheet.getByText('Copied').waitFor();
  const copied = await page.evaluate(() => window.copiedTexts[0]);
  assert.equal(copied.split('\n')[0], written.title);
  assert.equal(copied.split('\n')[1], '');

  await sheet.getByRole('button', { name: 'EXPORT PDF' }).click();
  const printed = await waitFor(() => page.evaluate(() => window.printed), { what: 'the printed worksheet' });
  assert.match(printed, /<div class="lbl">Your words in it<\/div>/);
  assert.match(printed, /<span class="hw w">apple<\/span>/);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a narrow window shows the deck and the player with its panel over the screen', async () => {
  const { context, page } = await openDeck({ width: 420, height: 820 });
  await page.locator('[data-testid="dialogue-row"][data-status="ready"]').first().waitFor();
  await page.screenshot({ path: join(screenshotDir, 'dialogue-list-narrow.png') });
  await page.locator('[data-testid="dialogue-row"][data-status="ready"]').first().click();
  await page.getByTestId('dialogue-controls').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'dialogue-player-narrow.png') });
  await page.getByRole('button', { name: 'Script and export' }).click();
  await page.getByTestId('script-sheet').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'dialogue-script-narrow.png') });
  await context.close();
});

test('a saved phrase is marked in the dialogue and pressing it shows the phrase', async () => {
  const { data: phrase } = await call('POST', '/v1/user-phrases', {
    sourceText: 'für die ganze Familie',
    renderings: [
      {
        text: 'for the whole family',
        backTranslation: 'for the entire family',
        kind: 'fixed',
        register: 'neutral',
        literalness: 'natural_paraphrase',
      },
    ],
  });
  const { data: requested } = await call('POST', '/v1/dialogues', { context: 'food' });
  const written = await waitFor(
    async () => {
      const { data } = await call('GET', `/v1/dialogues/${requested.id}`);
      return data.status === 'ready' && data;
    },
    { what: 'the dialogue written' },
  );
  const at = written.turns.findIndex((turn) => turn.spans.some((span) => span.kind === 'phrase'));
  assert.ok(at >= 0, JSON.stringify(written.turns));
  const span = written.turns[at].spans.find((s) => s.kind === 'phrase');
  assert.equal(span.refId, phrase.id);
  const surface = written.turns[at].text.slice(span.start, span.end);
  assert.equal(surface, 'for the whole family');

  const { context, page } = await openSignedInPage(browser, `${pages.url}/dialogue/${written.id}`, {
    serviceUrl: service.url,
    tokens,
    viewport: { width: 1280, height: 800 },
    reducedMotion: 'reduce',
    initScript: fakeEngine,
  });
  await untilSplashEnds(page);
  await page.getByTestId('dialogue-controls').waitFor();
  for (let turn = 0; turn < at; turn += 1) {
    await page.getByRole('button', { name: 'Next line' }).click();
    await page
      .getByText(`Turn ${turn + 2} of ${written.turns.length}`)
      .first()
      .waitFor();
  }
  await page.getByRole('link', { name: surface }).click();
  const panel = page.getByTestId('span-panel');
  await panel.getByTestId('span-head').getByText('for the whole family').waitFor();
  await panel.getByText('für die ganze Familie').waitFor();
  await panel.getByText('for the entire family').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'dialogue-phrase.png') });

  await panel.getByRole('button', { name: 'OPEN IN THE BANK' }).click();
  await page.waitForURL(`**/phrase/${phrase.id}`);
  assert.deepEqual(page.problems, []);
  await context.close();
});
