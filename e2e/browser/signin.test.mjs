// Sign-in end to end in headless Chromium against the local service: a new learner registers
// on the identity server's page, stays signed in across a reload, has an expired access token
// renewed once, and signs out for good. The page under test is e2e/browser/signin-page, built
// here with the service's address, and drives the real sign-in session.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startLocalService } from '../support/local-service.mjs';
import { launchBrowser, startStaticServer } from './support/browser-harness.mjs';
import { buildTestPage } from './support/test-page.mjs';

const pageSource = fileURLToPath(new URL('./signin-page', import.meta.url));
// Short enough to outlive within the test, long enough for one round of page actions.
const ACCESS_TOKEN_SECONDS = 3;

let pageDir;
let dataDir;
let pageServer;
let service;
let browser;

before(async () => {
  pageDir = await mkdtemp(join(tmpdir(), 'korvel-signin-page-'));
  // The server needs a page before the real one is built; it reads files per request.
  await writeFile(join(pageDir, 'index.html'), '<!doctype html><title>building</title>');
  pageServer = await startStaticServer(pageDir);
  dataDir = await mkdtemp(join(tmpdir(), 'korvel-signin-service-'));
  service = await startLocalService({
    dataDir,
    browserOrigins: [pageServer.url],
    extraArgs: ['--access-token-seconds', String(ACCESS_TOKEN_SECONDS)],
  });
  await buildTestPage(pageSource, pageDir, { apiUrl: service.url, authIssuer: issuer() });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close().catch(() => {});
  await service?.stop();
  await pageServer?.close();
  for (const dir of [pageDir, dataDir]) if (dir) await rm(dir, { recursive: true, force: true });
});

const issuer = () => `${service.url}/realms/korvel`;
const text = (page, id) => page.getByTestId(id).textContent();

async function waitForText(page, id, expected) {
  await page.waitForFunction(
    ([testId, wanted]) => document.querySelector(`[data-testid="${testId}"]`)?.textContent === wanted,
    [id, expected],
    { timeout: 60_000 },
  );
}

const storedSession = (page) =>
  page.evaluate(() =>
    Object.fromEntries(
      [
        'korvel_access_token',
        'korvel_refresh_token',
        'korvel_id_token',
        'korvel_expires_at',
        'korvel_pending_auth',
      ].map((key) => [key, localStorage.getItem(key)]),
    ),
  );

/** Calls the service through the page's client and gives the final status. */
async function callService(page) {
  const answers = async () => (await text(page, 'service')).split(' ').filter(Boolean);
  const before = (await answers()).length;
  await page.getByRole('button', { name: 'Call the service' }).click();
  await page.waitForFunction(
    (count) =>
      (document.querySelector('[data-testid="service"]')?.textContent ?? '').split(' ').filter(Boolean)
        .length > count,
    before,
    { timeout: 60_000 },
  );
  return (await answers()).at(-1);
}

/** Registers a new learner in the identity server's window that `start` opens. */
async function registerInPopup(page, username) {
  const [popup] = await Promise.all([
    page.waitForEvent('popup'),
    page.getByRole('button', { name: 'Register' }).click(),
  ]);
  await popup.waitForLoadState();
  assert.match(popup.url(), /\/realms\/korvel\/protocol\/openid-connect\/registrations\?/);
  await popup.getByLabel('E-mail').fill(`${username}@example.org`);
  await popup.getByLabel('User name').fill(username);
  await popup.getByLabel('First name').fill('Ada');
  await popup.getByLabel('Last name').fill('Lovelace');
  await popup.getByLabel('Password', { exact: true }).fill('correct horse battery');
  await popup.getByLabel('Repeat the password').fill('correct horse battery');
  await Promise.all([
    popup.waitForEvent('close'),
    popup.getByRole('button', { name: 'Create account' }).click(),
  ]);
}

test('a new learner registers, stays signed in, is renewed once on expiry and signs out for good', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const tokenRequests = [];
  const serviceCalls = [];
  page.on('request', (request) => {
    if (request.url().endsWith('/protocol/openid-connect/token')) tokenRequests.push(request.postData());
    if (request.url().includes('/v1/user-vocabularies/stats') && request.method() === 'GET')
      serviceCalls.push(request);
  });

  await page.goto(pageServer.url + '/');
  await waitForText(page, 'ready', 'ready');
  assert.equal(await text(page, 'session'), 'signed out');

  // Registration happens on the identity server's own page, in a window of its own.
  await registerInPopup(page, 'ada');
  await waitForText(page, 'session', 'signed in as ada');
  assert.equal(await text(page, 'error'), 'no error');
  const signedIn = await storedSession(page);
  assert.ok(signedIn.korvel_access_token && signedIn.korvel_refresh_token && signedIn.korvel_id_token);
  assert.ok(Number(signedIn.korvel_expires_at) > Date.now());
  assert.equal(signedIn.korvel_pending_auth, null, 'the finished sign-in is forgotten');
  assert.equal(tokenRequests.length, 1);
  assert.match(tokenRequests[0], /grant_type=authorization_code/);

  assert.equal(await callService(page), '200');

  // A reload reads the stored session again.
  await page.reload();
  await waitForText(page, 'session', 'signed in as ada');

  // Once the access token has expired, the service's 401 leads to one refresh and one repeat.
  await page.waitForTimeout((ACCESS_TOKEN_SECONDS + 1) * 1000);
  serviceCalls.length = 0;
  assert.equal(await callService(page), '200');
  assert.equal(tokenRequests.length, 2);
  assert.match(tokenRequests[1], /grant_type=refresh_token/);
  assert.equal(serviceCalls.length, 2, 'the 401 and its one repeat');
  const renewed = await storedSession(page);
  assert.notEqual(renewed.korvel_access_token, signedIn.korvel_access_token);

  // Signing out revokes the refresh token and shows the end-session page in its own window.
  const [endSession] = await Promise.all([
    page.waitForEvent('popup'),
    page.getByRole('button', { name: 'Sign out' }).click(),
  ]);
  await endSession.waitForLoadState();
  assert.match(
    endSession.url(),
    /\/protocol\/openid-connect\/logout\?client_id=korvel-mobile&id_token_hint=/,
  );
  await endSession.close();
  await waitForText(page, 'session', 'signed out');
  const signedOut = await storedSession(page);
  assert.deepEqual(Object.values(signedOut), [null, null, null, null, null]);

  const reuse = await fetch(`${issuer()}/protocol/openid-connect/token`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({
      grant_type: 'refresh_token',
      client_id: 'korvel-mobile',
      refresh_token: renewed.korvel_refresh_token,
    }),
  });
  assert.equal(reuse.status, 400, 'the revoked refresh token no longer works');
  assert.deepEqual(problems, []);
  await context.close();
});
