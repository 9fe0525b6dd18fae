// The public pages of a shared word and a shared phrase in Chromium, on a phone-sized screen: a
// long compound wraps inside the screen instead of widening the page, and the word's part of
// speech and level read as words. Leaves pictures of the pages in the results folder.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import { launchBrowser, screenshotDir } from './support/browser-harness.mjs';

let workDir;
let service;
let browser;
let call;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-shared-word-page-'));
  service = await startLocalService({ dataDir: join(workDir, 'data') });
  browser = await launchBrowser();
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  call = (method, route, body) => callService(service.url, tokens, method, route, body);
});

after(async () => {
  await browser?.close();
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

// Opens a share link at 390 px and reports how wide the page and the paragraph holding `text` are.
async function shownAt390(link, text, picture) {
  const page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  try {
    await page.goto(`${service.url}${new URL(link.url).pathname}`);
    const shown = await page.evaluate((wanted) => {
      const holder = [...document.querySelectorAll('p')].find((p) => p.textContent.includes(wanted));
      return {
        pageWidth: document.documentElement.scrollWidth,
        holderRight: holder.getBoundingClientRect().right,
        text: document.body.innerText,
      };
    }, text);
    await mkdir(screenshotDir, { recursive: true });
    await page.screenshot({ path: join(screenshotDir, picture), fullPage: true });
    return shown;
  } finally {
    await page.close();
  }
}

test('a long word wraps inside a 390 px screen, with its part of speech and level in words', async () => {
  const word = 'Rinderkennzeichnungsüberwachungsaufgaben';
  const { data: saved } = await call('POST', '/v1/vocabularies', {
    language: 'de',
    lemma: word,
    partOfSpeech: 'noun',
    cefrLevel: 'c2',
    definition: 'the duties of watching over the labelling of cattle',
    sourceText: `Die ${word} wurden neu verteilt.`,
  });
  const { data: link } = await call('POST', '/v1/shares', { subjectType: 'Vocabulary', subjectId: saved.id });
  const shown = await shownAt390(link, word, 'shared-word-page-390.png');
  assert.ok(shown.pageWidth <= 390, `the page is ${shown.pageWidth} px wide`);
  assert.ok(shown.holderRight <= 390, `the word reaches ${shown.holderRight} px`);
  assert.match(shown.text, /noun · proficient \(C2\)/);
});

test('a phrase whose rendering holds a long compound wraps inside a 390 px screen', async () => {
  const compound = 'Donaudampfschifffahrtselektrizitätenhauptbetriebswerkbauunterbeamtengesellschaft';
  const { data: saved } = await call('POST', '/v1/user-phrases', {
    sourceText: 'the society of minor officials of the main electrical works',
    function: 'naming a very long society',
    renderings: [
      { text: `Die ${compound} tagt.`, kind: 'fixed', register: 'formal', literalness: 'literal' },
    ],
  });
  const { data: link } = await call('POST', '/v1/shares', { subjectType: 'Phrase', subjectId: saved.id });
  const shown = await shownAt390(link, compound, 'shared-phrase-page-390.png');
  assert.ok(shown.pageWidth <= 390, `the page is ${shown.pageWidth} px wide`);
  assert.ok(shown.holderRight <= 390, `the rendering reaches ${shown.holderRight} px`);
});
