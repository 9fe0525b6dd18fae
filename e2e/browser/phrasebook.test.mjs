// The phrasebook in Chromium against the real local service: asking how to say something,
// saving the renderings that fit (a double click saves once), the list and its search, a
// phrase's detail with another rendering chosen, removing, a phrase that cannot be found, and
// the detail beside the list in the wide layout.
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

let workDir;
let pages;
let service;
let browser;
let tokens;

const call = (method, path, body) => callService(service.url, tokens, method, path, body);
const savedPhrases = async () => (await call('GET', '/v1/user-phrases?limit=100')).data;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-phrasebook-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  // A learner of English whose own language is German.
  ({ tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery'));
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function openPage(path, viewport) {
  const opened = await openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    reducedMotion: 'reduce',
  });
  await untilSplashEnds(opened.page);
  opened.dialogs = [];
  opened.page.on('dialog', (dialog) => {
    opened.dialogs.push(`${dialog.type()}: ${dialog.message().split('\n')[0]}`);
    void dialog.accept();
  });
  return opened;
}

test('asking how to say something, saving two renderings, and a double click saving once', async () => {
  await Promise.all((await savedPhrases()).map((p) => call('DELETE', `/v1/user-phrases/${p.id}`)));
  const { context, page } = await openPage('/vocabularys?deck=phrases', { width: 420, height: 900 });
  await page.getByText('No phrases yet').waitFor();

  const field = page.getByRole('searchbox', { name: 'Search your book, or ask something new' });
  await field.fill('W');
  // One character never asks.
  await page.getByRole('button', { name: 'Search your book' }).waitFor();
  await field.fill("Wie geht's?");
  const ask = page.getByRole('button', { name: 'Ask for this one' });
  await ask.click();

  const cards = page.getByTestId('rendering-card');
  await cards.filter({ hasText: 'How are things?' }).waitFor();
  await cards.filter({ hasText: 'How is it going?' }).waitFor();
  await page.getByText('WAYS TO SAY IT').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'phrasebook-composer.png') });

  await cards.filter({ hasText: 'How are things?' }).getByRole('button', { name: 'SAVE' }).click();
  await cards.filter({ hasText: 'How are things?' }).getByText('SAVED').waitFor();
  // Both clicks land while the first save is still on its way.
  await cards.filter({ hasText: 'How is it going?' }).getByRole('button', { name: 'SAVE' }).dblclick();
  await cards.filter({ hasText: 'How is it going?' }).getByText('SAVED').waitFor();

  const saved = await savedPhrases();
  assert.deepEqual(saved.map((p) => p.renderings[0].text).sort(), ['How are things?', 'How is it going?']);
  assert.ok(saved.every((p) => p.sourceText === "Wie geht's?" && p.targetLanguage === 'en'));

  // Editing the text drops the analysis; an empty field lists the book.
  const wholeBook = page.waitForResponse(
    (answer) => answer.url().includes('/v1/user-phrases?') && !answer.url().includes('search='),
  );
  await field.fill('');
  await page.getByText('WAYS TO SAY IT').waitFor({ state: 'detached' });
  await wholeBook;
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="phrase-card"]').length === 2);
  await page.screenshot({ path: join(screenshotDir, 'phrasebook-narrow.png') });

  // The search finds a rendering; nothing matching leaves the ask button.
  await field.fill('going');
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="phrase-card"]').length === 1);
  await field.fill('qwxzzy vvqq');
  await page.getByText('Nothing in your book matches that.').waitFor();
  await page.getByRole('button', { name: 'Ask for this one' }).click();
  // The data has no rendering of it: the composer says so instead of inventing one.
  await page.getByText('Nothing came back. Try saying it another way.').waitFor();
  assert.equal(page.problems.length, 0, page.problems.join('\n'));
  await context.close();
});

test('a phrase detail: choosing another rendering, reading the log, removing it', async () => {
  const { data: phrase } = await call('POST', '/v1/user-phrases', {
    sourceText: 'Guten Morgen!',
    function: 'a greeting in the morning',
    renderings: [
      { text: 'Good morning!', kind: 'fixed', register: 'neutral', literalness: 'natural_paraphrase' },
      {
        text: 'Morning!',
        kind: 'fixed',
        register: 'informal',
        literalness: 'natural_paraphrase',
        backTranslation: 'Morgen!',
      },
    ],
  });
  const { context, page, dialogs } = await openPage('/vocabularys?deck=phrases', { width: 420, height: 900 });
  await page.getByTestId('phrase-card').filter({ hasText: 'Good morning!' }).click();
  await page.waitForURL(`**/phrase/${phrase.id}`);

  const deck = page.getByTestId('phrase-deck');
  await page.getByRole('heading', { name: 'Guten Morgen!' }).waitFor();
  await page.getByText('a greeting in the morning').waitFor();
  assert.equal(await deck.getAttribute('data-front'), 'howToSay');
  await deck.getByTestId('chosen-rendering').getByText('Good morning!').waitFor();
  await page.screenshot({ path: join(screenshotDir, 'phrase-detail-narrow.png') });

  // The logbook has no reviews yet.
  await deck.getByRole('button', { name: 'LOGBOOK' }).click({ position: { x: 40, y: 16 } });
  await deck
    .getByText('No reviews yet — this phrase starts its history the first time you practise it.')
    .waitFor();

  await deck.getByRole('button', { name: 'Alternatives' }).click({ position: { x: 40, y: 16 } });
  const alternative = deck.getByTestId('alternative');
  await alternative.getByText('Morning!').waitFor();
  await alternative.getByRole('button', { name: 'Show what it means' }).click();
  await alternative.getByText('Morgen!').waitFor();
  await alternative.getByRole('button', { name: 'LEARN THIS ONE' }).click();
  await deck.getByTestId('chosen-rendering').getByText('Morning!').waitFor();
  assert.equal((await call('GET', `/v1/user-phrases/${phrase.id}`)).data.selectedIndex, 1);

  // The choice is the service's: a fresh page shows it, the former one among the alternatives.
  await page.reload();
  await deck.getByTestId('chosen-rendering').getByText('Morning!').waitFor();
  await deck.getByRole('button', { name: 'Alternatives' }).click({ position: { x: 40, y: 16 } });
  await deck.getByTestId('alternative').getByText('Good morning!').waitFor();

  await page.getByRole('button', { name: 'Remove' }).click();
  await page.waitForURL('**/vocabularys**');
  assert.equal(dialogs[0], 'confirm: Remove');
  await assert.rejects(call('GET', `/v1/user-phrases/${phrase.id}`), /404/);
  await context.close();
});

test('a phrase that cannot be found says so and keeps the way back', async () => {
  const { context, page } = await openPage('/phrase/987654', { width: 420, height: 900 });
  await page.getByTestId('phrase-not-found').getByText('This phrase is not in your phrasebook.').waitFor();
  await page.getByRole('button', { name: '← Back' }).waitFor();
  await context.close();
});

test('the wide layout shows the chosen phrase beside the list', async () => {
  for (const [sourceText, text] of [
    ['Keine Ahnung!', 'No idea!'],
    ['Danke schön!', 'Thank you very much!'],
  ]) {
    await call('POST', '/v1/user-phrases', {
      sourceText,
      function: '',
      renderings: [{ text, kind: 'fixed', register: 'neutral', literalness: 'natural_paraphrase' }],
    });
  }
  const { context, page } = await openPage('/vocabularys?deck=phrases', { width: 1280, height: 860 });
  const panel = page.getByTestId('phrase-detail-panel');
  // The newest phrase is chosen first.
  await panel.getByRole('heading', { name: 'Danke schön!' }).waitFor();
  await page.getByTestId('phrase-card').filter({ hasText: 'No idea!' }).click();
  await panel.getByRole('heading', { name: 'Keine Ahnung!' }).waitFor();
  await page.screenshot({ path: join(screenshotDir, 'phrasebook-wide.png') });
  assert.equal(page.problems.length, 0, page.problems.join('\n'));
  await context.close();
});

test('a sentence no dictionary has is not glossed word by word: nothing found, nothing to save', async () => {
  // A Spanish speaker learning English.
  await call('PATCH', '/v1/preferences', { nativeLanguage: 'es' });
  try {
    const { context, page } = await openPage('/vocabularys?deck=phrases', { width: 420, height: 900 });
    const field = page.getByRole('searchbox', { name: 'Search your book, or ask something new' });
    await field.fill('¿Dónde está la estación de tren?');
    const analysis = page.waitForResponse((answer) => answer.url().includes('/v1/phrases/analyze'));
    await page.getByRole('button', { name: 'Ask for this one' }).click();
    await analysis;
    await page.getByText('Nothing came back. Try saying it another way.').waitFor();
    assert.equal(await page.getByTestId('rendering-card').count(), 0);
    assert.equal(await page.getByRole('button', { name: 'SAVE' }).count(), 0);
    await page.screenshot({ path: join(screenshotDir, 'phrasebook-nothing-found.png') });
    assert.equal(page.problems.length, 0, page.problems.join('\n'));
    await context.close();
  } finally {
    await call('PATCH', '/v1/preferences', { nativeLanguage: 'de' });
  }
});
