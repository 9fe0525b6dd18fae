// The public page of a shared word in Chromium, on a phone-sized screen: a long compound wraps
// inside the screen instead of widening the page, and the part of speech and level read as
// words. Leaves a picture of the page in the results folder.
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

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-shared-word-page-'));
  service = await startLocalService({ dataDir: join(workDir, 'data') });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

test('a long word wraps inside a 390 px screen, with its part of speech and level in words', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  const call = (method, route, body) => callService(service.url, tokens, method, route, body);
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
  const page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  try {
    await page.goto(`${service.url}${new URL(link.url).pathname}`);
    const shown = await page.evaluate((text) => {
      const headword = [...document.querySelectorAll('p')].find((p) => p.textContent === text);
      const box = headword.getBoundingClientRect();
      return {
        pageWidth: document.documentElement.scrollWidth,
        headwordRight: box.right,
        text: document.body.innerText,
      };
    }, word);
    assert.ok(shown.pageWidth <= 390, `the page is ${shown.pageWidth} px wide`);
    assert.ok(shown.headwordRight <= 390, `the word reaches ${shown.headwordRight} px`);
    assert.match(shown.text, /noun · proficient \(C2\)/);
    await mkdir(screenshotDir, { recursive: true });
    await page.screenshot({ path: join(screenshotDir, 'shared-word-page-390.png'), fullPage: true });
  } finally {
    await page.close();
  }
});
