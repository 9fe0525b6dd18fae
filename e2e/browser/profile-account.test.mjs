// The profile tab and its account sheets in Chromium against the real local service: every
// sheet opens (screenshots of each), sign-out ends the session at the identity server, account
// deletion removes the learner, another device's session is ended from the devices sheet, and a
// browser extension is paired by its code and disconnected again.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  API_ORIGIN,
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { callService, refreshStatus, signInLearner, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

const PASSWORD = 'correct horse battery';
const WIDE = { width: 1280, height: 800 };
const NARROW = { width: 420, height: 860 };

let workDir;
let pages;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-profile-'));
  pages = await startStaticServer();
  // The identity server names the issuer the front end was built with, so that sign-out reaches it.
  service = await startLocalService({
    dataDir: join(workDir, 'data'),
    browserOrigins: [pages.url],
    extraArgs: ['--public-url', API_ORIGIN],
  });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

/** A new onboarded learner with the help guide off (its tour would cover the tiles). */
async function newLearner(name) {
  const { tokens } = await createOnboardedLearner(service.url, name, PASSWORD);
  await callService(service.url, tokens, 'PATCH', '/v1/preferences', { helpGuideEnabled: false });
  return tokens;
}

/** The profile tab of a signed-in window; every confirmation is answered yes. */
async function openProfile(tokens, path = '/profile', viewport = WIDE) {
  const opened = await openSignedInPage(browser, `${pages.url}${path}`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    reducedMotion: 'reduce',
  });
  opened.page.on('dialog', (dialog) => void dialog.accept());
  await opened.page.getByTestId('profile').waitFor();
  await untilSplashEnds(opened.page);
  return opened;
}

/** The status of a /v1/ call made with an access token. */
async function statusWith(tokens, path = '/v1/preferences') {
  const answer = await fetch(`${service.url}${path}`, {
    headers: { Authorization: `Bearer ${tokens.access_token}` },
  });
  return answer.status;
}

const shot = (page, name) => page.screenshot({ path: join(screenshotDir, `profile-${name}.png`) });

test('the profile tab opens every sheet of its own', async () => {
  const tokens = await newLearner('ada');
  const { context, page } = await openProfile(tokens);
  try {
    await page.getByTestId('identity-panel').getByText('ada@example.org').waitFor();
    await page.locator('[data-identity-row="device"]').getByText('—').waitFor({ state: 'detached' });
    await shot(page, 'wide');
    // Every tile opens its sheet; each is shown once its content has loaded.
    const tiles = await page
      .locator('[data-tile]')
      .evaluateAll((found) => found.map((tile) => tile.dataset.tile));
    assert.equal(tiles.length, 11);
    for (const key of tiles) {
      await page.locator(`[data-tile="${key}"] button`).click();
      const sheet = page.locator('[data-sheet-index="0"]');
      await sheet.waitFor();
      await sheet.locator('h2, h3, [data-testid]').first().waitFor();
      await sheet.getByRole('progressbar').waitFor({ state: 'detached' });
      await shot(page, `sheet-${key}`);
      await page.keyboard.press('Escape');
      await sheet.waitFor({ state: 'detached' });
    }
    // The notification drawer opens from the avatar badge.
    await page.getByRole('button', { name: 'Avatar ve Bildirimler' }).click();
    const back = page.getByRole('button', { name: 'Back', exact: true }).first();
    await back.waitFor();
    await page.getByRole('progressbar').waitFor({ state: 'detached' });
    await shot(page, 'notifications');
    await back.click();
    // The sign-in of this learner is in the history as a success of this session.
    await page.locator('[data-tile="history"] button').click();
    await page.locator('[data-status="success"]').first().waitFor();
    await page.keyboard.press('Escape');
  } finally {
    await context.close();
  }

  const narrow = await openProfile(tokens, '/profile', NARROW);
  try {
    await narrow.page.locator('[data-tile="feedback"]').waitFor();
    await shot(narrow.page, 'narrow');
  } finally {
    await narrow.context.close();
  }
});

test('signing out from the profile ends the session at the identity server', async () => {
  await newLearner('cleo');
  const tokens = await signInLearner(service.url, 'cleo', PASSWORD);
  const { context, page } = await openProfile(tokens);
  // A plain browser shows the identity server's sign-out page in a window of its own.
  context.on('page', (popup) => void popup.waitForLoadState().then(() => popup.close()));
  try {
    await page.getByRole('button', { name: 'SIGN OUT' }).click();
    await page.waitForURL(/\/login$/);
    assert.equal(await page.evaluate(() => localStorage.getItem('korvel_access_token')), null);
    assert.equal(await statusWith(tokens), 401);
    assert.notEqual(await refreshStatus(service.url, tokens.refresh_token), 200);
  } finally {
    await context.close();
  }
});

test("ending another device's session refuses that device's refresh", async () => {
  const tokens = await newLearner('dara');
  const other = await signInLearner(service.url, 'dara', PASSWORD);
  await callService(service.url, other, 'PUT', '/v1/sessions/current', {
    deviceName: 'Kitchen tablet',
    deviceType: 'tablet',
    osName: 'Android',
    osVersion: '14',
  });
  const { context, page } = await openProfile(tokens, '/profile?sheet=devices');
  try {
    const card = page.locator('[data-session]', { hasText: 'Kitchen tablet' });
    await card.waitFor();
    await card.getByRole('button', { name: 'End Session' }).click();
    await card.waitFor({ state: 'detached' });
    await page.getByText('No other active sessions').waitFor();
    assert.notEqual(await refreshStatus(service.url, other.refresh_token), 200);
    assert.equal(await statusWith(other), 401);
    assert.equal(await statusWith(tokens), 200);
  } finally {
    await context.close();
  }
});

test('a browser extension is paired by its code and disconnected', async () => {
  const tokens = await newLearner('eve');
  const pairing = await fetch(`${service.url}/extension/pairings`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ label: 'Firefox 128' }),
  }).then((answer) => answer.json());
  const { context, page } = await openProfile(tokens, '/profile?sheet=capture');
  try {
    await page.getByText('No browser is connected yet.').waitFor();
    await page.getByLabel('The code').fill(pairing.data.code.toLowerCase());
    await page.getByRole('button', { name: 'Connect', exact: true }).click();
    const row = page.locator('[data-capture-key]', { hasText: 'Firefox 128' });
    await row.waitFor();
    await row.getByText('Never used').waitFor();
    await shot(page, 'sheet-capture-paired');
    const listed = await callService(service.url, tokens, 'GET', '/v1/capture-keys');
    assert.deepEqual(
      listed.data.map((key) => key.label),
      ['Firefox 128'],
    );

    // The same code a second time is refused.
    await page.getByLabel('The code').fill(pairing.data.code);
    await page.getByRole('button', { name: 'Connect', exact: true }).click();
    await page.getByRole('alert').getByText('That code did not work').waitFor();

    await row.getByRole('button', { name: 'Disconnect' }).click();
    await page.getByText('No browser is connected yet.').waitFor();
    assert.deepEqual((await callService(service.url, tokens, 'GET', '/v1/capture-keys')).data, []);
  } finally {
    await context.close();
  }
});

test('a pairing link is claimed for the signed-in learner; the scanner says there is no camera', async () => {
  const tokens = await newLearner('gus');
  const pairing = await fetch(`${service.url}/extension/pairings`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ label: 'Google Chrome' }),
  }).then((answer) => answer.json());
  const { context, page } = await openSignedInPage(browser, `${pages.url}/pair/${pairing.data.code}`, {
    serviceUrl: service.url,
    tokens,
    viewport: WIDE,
    reducedMotion: 'reduce',
  });
  try {
    await page.getByText('Google Chrome can capture words now.').waitFor();
    await shot(page, 'pairing-connected');
    const listed = await callService(service.url, tokens, 'GET', '/v1/capture-keys');
    assert.deepEqual(
      listed.data.map((key) => key.label),
      ['Google Chrome'],
    );
    await page.goto(`${pages.url}/pair/scan`);
    await page.getByText('This build has no camera module.', { exact: false }).waitFor();
    await shot(page, 'pairing-scan');
    await page.getByRole('button', { name: 'BACK' }).click();
    await page.getByTestId('capture-sheet').waitFor();
  } finally {
    await context.close();
  }
});

test('deleting the account removes the learner, then signs out', async () => {
  await newLearner('finn');
  const tokens = await signInLearner(service.url, 'finn', PASSWORD);
  await callService(service.url, tokens, 'POST', '/v1/vocabularies', {
    language: 'en',
    lemma: 'harbour',
    partOfSpeech: 'noun',
    definition: 'a sheltered place for ships',
    sourceText: 'The harbour was calm.',
  });
  const { context, page } = await openProfile(tokens, '/profile?sheet=account');
  context.on('page', (popup) => void popup.waitForLoadState().then(() => popup.close()));
  try {
    await page.getByRole('button', { name: /Permanently Delete/ }).click();
    await page.waitForURL(/\/login$/);
    await assert.rejects(signInLearner(service.url, 'finn', PASSWORD), /failed with status 401/);
    assert.equal(await statusWith(tokens), 401);
  } finally {
    await context.close();
  }
});
