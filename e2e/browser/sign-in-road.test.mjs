// The sign-in road in headless Chromium against the local service: a new learner registers
// from the sign-in screen on the identity server's page (in a window of its own), answers the
// onboarding questions and lands on the home tab; failed returns (a wrong state, a code used
// before, a closed window) each leave the learner able to start again.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { registerLearner, startLocalService } from '../support/local-service.mjs';
import {
  API_ORIGIN,
  launchBrowser,
  routeToService,
  screenshotDir,
  startStaticServer,
} from './support/browser-harness.mjs';

const SIGN_IN_FAILED = "Couldn't sign you in. Please try again.";

let dataDir;
let pageServer;
let service;
let browser;

before(async () => {
  pageServer = await startStaticServer();
  dataDir = await mkdtemp(join(tmpdir(), 'korvel-sign-in-road-'));
  // The built front end knows the service by its usual address; the service names itself so
  // and the pages' requests for that address are sent to it.
  service = await startLocalService({
    dataDir,
    browserOrigins: [pageServer.url],
    extraArgs: ['--public-url', API_ORIGIN],
  });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close().catch(() => {});
  await service?.stop();
  await pageServer?.close();
  if (dataDir) await rm(dataDir, { recursive: true, force: true });
});

async function openWindow({ width = 1280, height = 800 } = {}) {
  const context = await browser.newContext({
    viewport: { width, height },
    locale: 'en-GB',
    timezoneId: 'Europe/London',
  });
  await routeToService(context, service.url);
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.goto(pageServer.url + '/');
  return { context, page };
}

async function shoot(page, name) {
  await mkdir(screenshotDir, { recursive: true });
  await page.screenshot({ path: join(screenshotDir, `${name}.png`) });
}

const mainButton = (page, name) => page.getByRole('button', { name, exact: true });

/** Presses a button that opens the identity server's window; gives that window once loaded. */
async function openIdentityWindow(page, name) {
  const button = mainButton(page, name);
  await button.waitFor();
  await page.waitForFunction((label) => {
    const found = [...document.querySelectorAll('button')].find((b) => b.textContent === label);
    return found && !found.disabled;
  }, name);
  const [popup] = await Promise.all([page.waitForEvent('popup'), button.click()]);
  await popup.waitForLoadState();
  return popup;
}

async function register(popup, username) {
  assert.match(popup.url(), /\/realms\/korvel\/protocol\/openid-connect\/registrations\?/);
  assert.equal(new URL(popup.url()).searchParams.get('code_challenge_method'), 'S256');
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

async function signInOnPage(popup, username) {
  await popup.getByLabel('User name or e-mail').fill(username);
  await popup.getByLabel('Password').fill('correct horse battery');
  await Promise.all([popup.waitForEvent('close'), popup.getByRole('button', { name: 'Sign in' }).click()]);
}

/** Sends the sign-in window back to the page's return address with other parameters. */
async function returnWith(popup, parameters) {
  // The page hands the address to the sign-in screen and closes, so its loading never ends.
  await Promise.all([
    popup.waitForEvent('close'),
    popup.goto(`${pageServer.url}/callback?${new URLSearchParams(parameters)}`).catch(() => {}),
  ]);
}

async function continueStep(page) {
  const next = page.getByTestId('onboarding-next');
  await next.click();
}

async function onStep(page, index) {
  await page.locator(`[data-testid="onboarding-screen"][data-step="${index}"]`).waitFor();
}

test(
  'a new learner registers, answers the onboarding questions and lands on the home tab',
  { timeout: 120_000 },
  async () => {
    const { context, page } = await openWindow();
    await page.waitForURL(/\/login$/);
    await page.getByTestId('brand-headline').waitFor();
    await page.locator('[data-launch-splash]').waitFor({ state: 'detached' });
    await shoot(page, 'sign-in-wide');

    await page.getByRole('button', { name: /DON.T HAVE AN ACCOUNT/ }).click();
    await page.waitForURL(/\/register$/);
    await shoot(page, 'register-wide');
    await register(await openIdentityWindow(page, 'CREATE ACCOUNT'), 'ada');

    // Signed in without onboarding: the questions.
    await page.waitForURL(/\/onboarding$/);
    await onStep(page, 0);
    // The browser's region is the first answer.
    await page.getByText('United Kingdom').first().waitFor();
    await shoot(page, 'onboarding-1-country');
    await continueStep(page);
    await onStep(page, 1);
    await page.getByRole('button', { name: 'German' }).click();
    await shoot(page, 'onboarding-2-language');
    await continueStep(page);
    await onStep(page, 2);
    await page.getByRole('button', { name: 'English' }).click();
    await shoot(page, 'onboarding-3-target');
    await continueStep(page);
    await onStep(page, 3);
    await page.getByRole('button', { name: /Reading widely/ }).click();
    await page.getByRole('button', { name: /An exam/ }).click();
    await page.getByPlaceholder('IELTS, TOEFL, YDS…').fill('ielts');
    await shoot(page, 'onboarding-4-purpose');
    await continueStep(page);
    await onStep(page, 4);
    await page.getByRole('button', { name: /^A2/ }).click();
    await page.getByRole('checkbox').check();
    await shoot(page, 'onboarding-5-level');
    await continueStep(page);
    await onStep(page, 5);
    await page.getByRole('button', { name: /Travel/ }).click();
    await shoot(page, 'onboarding-6-interests');
    await continueStep(page);
    await onStep(page, 6);
    await page.getByRole('button', { name: '5 words' }).click();
    // The practice time: dragged along the track to its right end.
    const track = page.getByRole('slider');
    const box = await track.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width + 40, box.y + box.height / 2, {
      steps: 4,
    });
    await page.mouse.up();
    await page.getByTestId('practice-time').filter({ hasText: '24:00' }).waitFor();
    await shoot(page, 'onboarding-7-rhythm');
    await continueStep(page);
    await onStep(page, 7);
    await page.getByRole('button', { name: 'Garnet' }).click();
    await shoot(page, 'onboarding-8-colour');
    await mainButton(page, 'Start learning').click();

    await page.waitForURL(`${pageServer.url}/`);
    await page.getByRole('tab', { name: 'Home' }).waitFor();
    await shoot(page, 'home-after-onboarding');

    const preferences = await page.evaluate(async (api) => {
      const answer = await fetch(`${api}/v1/preferences`, {
        headers: {
          Authorization: `Bearer ${localStorage.getItem('korvel_access_token')}`,
        },
      });
      return (await answer.json()).data;
    }, API_ORIGIN);
    assert.ok(preferences.onboardingCompletedAt);
    assert.equal(preferences.nativeLanguage, 'de');
    assert.equal(preferences.targetLanguage, 'en');

    // A new start: still signed in, straight to the tabs.
    await page.reload();
    await page.getByRole('tab', { name: 'Home' }).waitFor();
    assert.equal(new URL(page.url()).pathname, '/');
    assert.deepEqual(page.problems, []);
    await context.close();
  },
);

test('failed returns show their text and the learner can start again', { timeout: 120_000 }, async () => {
  await registerLearner(service.url, 'grace');
  const { context, page } = await openWindow({ width: 600, height: 800 });
  await page.waitForURL(/\/login$/);
  await page.locator('[data-launch-splash]').waitFor({ state: 'detached' });
  await shoot(page, 'sign-in-narrow');

  // A window closed without an answer: nothing to show, the buttons work again.
  const closed = await openIdentityWindow(page, 'CONTINUE WITH KORVEL');
  await closed.close();
  assert.equal(await page.getByRole('alert').count(), 0);

  // An answer for another sign-in (its state differs).
  const wrongState = await openIdentityWindow(page, 'CONTINUE WITH KORVEL');
  await returnWith(wrongState, { code: 'any', state: 'not-this-one' });
  await page.getByRole('alert').filter({ hasText: SIGN_IN_FAILED }).waitFor();
  await shoot(page, 'sign-in-failed');

  // A code that was already exchanged once.
  const first = await openIdentityWindow(page, 'CONTINUE WITH KORVEL');
  const answered = new Promise((resolve) =>
    first.on('request', (request) => {
      if (request.url().startsWith(`${pageServer.url}/callback?`)) resolve(new URL(request.url()));
    }),
  );
  await signInOnPage(first, 'grace');
  const usedCode = (await answered).searchParams.get('code');
  await page.waitForURL(/\/onboarding$/);
  await page.evaluate(() => localStorage.clear());
  await page.goto(`${pageServer.url}/login`);
  const reuse = await openIdentityWindow(page, 'CONTINUE WITH KORVEL');
  await returnWith(reuse, {
    code: usedCode,
    state: new URL(reuse.url()).searchParams.get('state'),
  });
  await page.getByRole('alert').filter({ hasText: SIGN_IN_FAILED }).waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem('korvel_access_token')), null);

  // A pending sign-in older than 30 minutes is dropped; the screen that started it still holds
  // its verifier, so the sign-in completes.
  const late = await openIdentityWindow(page, 'CONTINUE WITH KORVEL');
  await page.evaluate(() => {
    const pending = JSON.parse(localStorage.getItem('korvel_pending_auth'));
    pending.startedAt = Date.now() - 31 * 60 * 1000;
    localStorage.setItem('korvel_pending_auth', JSON.stringify(pending));
  });
  await signInOnPage(late, 'grace');
  await page.waitForURL(/\/onboarding$/);
  await onStep(page, 0);
  assert.equal(await page.evaluate(() => localStorage.getItem('korvel_pending_auth')), null);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a sign-in provider fills with its accent under the pointer, its icon and texts in the accent ink', async () => {
  const { context, page } = await openWindow();
  await page.waitForURL(/\/login$/);
  await page.locator('[data-launch-splash]').waitFor({ state: 'detached' });
  const provider = page.getByRole('button', { name: /^Continue with / }).first();
  // The providers are pressable once the identity server has been reached.
  await page.waitForFunction(
    () => [...document.querySelectorAll('button[aria-label^="Continue with "]')].some((b) => !b.disabled),
    null,
    { timeout: 30_000 },
  );
  const look = () =>
    provider.evaluate((button) => {
      const colour = (element) => getComputedStyle(element).color;
      const style = getComputedStyle(button);
      return {
        fill: style.backgroundColor,
        accent: style.borderTopColor,
        icon: colour(button.querySelector('i')),
        texts: [...button.querySelectorAll('span span')].map(colour),
      };
    });
  const rest = await look();
  assert.notEqual(rest.fill, rest.accent);
  assert.equal(rest.icon, rest.accent);
  await provider.hover();
  const hovered = await look();
  assert.equal(hovered.fill, hovered.accent, 'filled with the accent');
  assert.notEqual(hovered.icon, rest.icon);
  assert.deepEqual(hovered.texts, [hovered.icon, hovered.icon], 'texts in the icon ink');
  await page.mouse.move(0, 0);
  assert.deepEqual(await look(), rest);
  await context.close();
});
