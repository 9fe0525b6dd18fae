// The settings sheets in the whole program, opened from the profile screen, against the local
// service: switching the learning profile brings the other profile's words into the word bank
// without a reload, and choosing another interface language turns every screen at once.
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

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-settings-profile-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function learnerWithTwoProfiles(name) {
  const { tokens } = await createOnboardedLearner(service.url, name, 'correct horse battery');
  const call = (method, path, body) => callService(service.url, tokens, method, path, body);
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  const save = (language, lemma) =>
    call('POST', '/v1/vocabularies', {
      language,
      lemma,
      partOfSpeech: 'noun',
      cefrLevel: 'a2',
      definition: `the word ${lemma}`,
      sourceText: `A sentence with ${lemma} in it.`,
    });
  await save('en', 'harbour');
  // A German profile with a word of its own, then back to English.
  await call('PATCH', '/v1/preferences', { targetLanguage: 'de' });
  await save('de', 'Hund');
  await call('PATCH', '/v1/preferences', { targetLanguage: 'en' });
  return tokens;
}

async function openProgram(tokens, path) {
  const opened = await openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport: { width: 1280, height: 800 },
    reducedMotion: 'reduce',
  });
  await untilSplashEnds(opened.page);
  return opened;
}

/** Moves the program to `path` the way its own links do, without reloading the page. */
const goInside = (page, path) =>
  page.evaluate((to) => {
    history.pushState(null, '', to);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);

test('switching the learning profile brings its words into the word bank', async () => {
  const tokens = await learnerWithTwoProfiles('ada');
  const { context, page } = await openProgram(tokens, '/vocabularys');
  try {
    await page.locator('[data-testid="word-list"]').getByText('harbour').first().waitFor();

    await goInside(page, '/profile?sheet=profiles');
    const german = page.getByRole('button', { name: /German/ });
    await german.waitFor();
    assert.equal(await page.getByRole('button', { name: /English/ }).getAttribute('aria-pressed'), 'true');
    await page.screenshot({ path: join(screenshotDir, 'settings-profiles-in-profile.png') });
    await german.click();
    // The sheet closes and the program goes home.
    await page.waitForURL((url) => url.pathname === '/');

    await page.getByRole('tab', { name: 'Vocabulary' }).click();
    await page.locator('[data-testid="word-list"]').getByText('Hund').first().waitFor();
    assert.equal(await page.locator('[data-testid="word-list"]').getByText('harbour').count(), 0);
    assert.equal(
      (await callService(service.url, tokens, 'GET', '/v1/preferences')).data.targetLanguage,
      'de',
    );
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('another interface language turns the open screens at once', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'bea', 'correct horse battery');
  await callService(service.url, tokens, 'PATCH', '/v1/preferences', { helpGuideEnabled: false });
  const { context, page } = await openProgram(tokens, '/');
  try {
    await goInside(page, '/profile?sheet=appLanguage');
    // The tabs behind the open sheet are hidden from the accessibility tree, not from the page.
    const tab = (name) => page.locator(`[role="tab"][aria-label="${name}"]`).first();
    await tab('Vocabulary').waitFor({ state: 'attached' });
    await page.getByRole('button', { name: 'Deutsch', exact: true }).click();
    // The tabs behind the sheet and the sheet itself speak German without a reload.
    await tab('Wortschatz').waitFor({ state: 'attached' });
    await page.getByText('Oder wähle eine').first().waitFor();
    await page.getByRole('button', { name: 'Deutsch', exact: true, pressed: true }).waitFor();
    await page.screenshot({ path: join(screenshotDir, 'settings-language-german.png') });
    assert.equal((await callService(service.url, tokens, 'GET', '/v1/preferences')).data.appLanguage, 'de');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});
