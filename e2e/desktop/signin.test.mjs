// Sign-in on the desktop, end to end: the real program opens the identity server's page in
// the default browser; the learner registers there (done here over HTTP); the browser hands
// the korvel://callback link to a second start of the program, which passes it on; the main
// window's page completes the sign-in and stores the session; a capture then finds the panel,
// whose page was already open and signed out, signed in too.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startStaticServer } from '../browser/support/browser-harness.mjs';
import { startLocalService } from '../support/local-service.mjs';
import { buildPageDriver } from '../support/page-driver.mjs';
import { copyText, pressKeys, startPageRemote, waitForShownPanel } from './capture-support.mjs';
import { BUILT_SERVICE_URL, startDesktop, waitFor } from './harness.mjs';

let service;
let dataDir;
let driverDir;
let driverServer;

before(async () => {
  dataDir = await mkdtemp(join(tmpdir(), 'korvel-signin-service-'));
  // The service answers as the one the front end was built for; the program's pages reach it
  // in its place.
  service = await startLocalService({ dataDir, extraArgs: ['--public-url', BUILT_SERVICE_URL] });
  driverDir = await mkdtemp(join(tmpdir(), 'korvel-signin-driver-'));
  const driver = await buildPageDriver(fileURLToPath(new URL('./signin-driver.tsx', import.meta.url)));
  // Too large for the program's environment, so the page loads it from the test.
  await writeFile(join(driverDir, 'driver.js'), driver);
  await writeFile(join(driverDir, 'index.html'), '<!doctype html><title>driver</title>');
  driverServer = await startStaticServer(driverDir);
});

after(async () => {
  await driverServer?.close();
  await service?.stop();
  for (const dir of [driverDir, dataDir]) if (dir) await rm(dir, { recursive: true, force: true });
});

const issuer = `${BUILT_SERVICE_URL}/realms/korvel`;

/** Registers a new learner on the identity server's registration page for `authorizationUrl`. */
async function registerOverHttp(authorizationUrl, username) {
  const opened = new URL(authorizationUrl.replace(BUILT_SERVICE_URL, service.url));
  const form = new URLSearchParams(opened.searchParams);
  for (const [name, value] of Object.entries({
    email: `${username}@example.org`,
    username,
    givenName: 'Ada',
    familyName: 'Lovelace',
    password: 'correct horse battery',
    passwordConfirmation: 'correct horse battery',
  }))
    form.set(name, value);
  const answer = await fetch(
    opened.href
      .split('?')[0]
      .replace('/protocol/openid-connect/auth', '/protocol/openid-connect/registrations'),
    {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: form,
      redirect: 'manual',
    },
  );
  assert.equal(answer.status, 302, await answer.text());
  return answer.headers.get('location');
}

test('signing in through the default browser and a korvel://callback link', async (t) => {
  const desktop = await startDesktop(t);
  const openedInBrowser = await desktop.installFakeBrowser();
  const remote = await startPageRemote();
  t.after(() => remote.close());
  const program = desktop.launch({
    serviceUrl: service.url,
    // The main window signs in; every page also answers the test's calls (the capture panel's
    // page is created hidden a few seconds after the start).
    script: `if (hostBridge.webviewWindow.getCurrentWebviewWindow().label === 'main') {
      const driverScript = document.createElement('script');
      driverScript.src = ${JSON.stringify(`${driverServer.url}/driver.js`)};
      driverScript.onload = () => driver.signIn(report);
      driverScript.onerror = () => report({ scriptError: 'the driver did not load' });
      document.head.append(driverScript);
    }
    ${remote.script}`,
  });
  const mainReports = (count) =>
    waitFor(
      () => {
        const values = program.allReports().filter((entry) => entry.window === 'main');
        return values.length >= count && values.map((entry) => entry.value);
      },
      { what: `${count} report(s) of the main window` },
    );
  assert.deepEqual(await mainReports(1), ['opened']);

  const [authorizationUrl] = await waitFor(
    async () => {
      const opened = await openedInBrowser();
      return opened.length > 0 ? opened : null;
    },
    { what: 'the authorization page in the default browser' },
  );
  const address = new URL(authorizationUrl);
  assert.equal(`${address.origin}${address.pathname}`, `${issuer}/protocol/openid-connect/auth`);
  assert.equal(address.searchParams.get('redirect_uri'), 'korvel://callback');

  // The capture panel's page is made hidden a few seconds after the start. The sign-in ends only
  // once that page has come up and read the session, still signed out (its start gate has
  // opened), so that the panel has to follow the sign-in made in the main window.
  const panel = remote.page('capture');
  await waitFor(() => panel.ready(), { what: 'the capture panel page' });
  await waitFor(() => panel.invoke('page-eval', { expression: PAGE_STARTED }), {
    what: "the capture panel's page started",
  });

  const callback = await registerOverHttp(authorizationUrl, 'ada');
  assert.match(callback, /^korvel:\/\/callback\?/);
  const second = desktop.launch({ args: [callback] });
  assert.equal((await second.exited()).code, 0);

  const [, signedIn] = await mainReports(2);
  assert.equal(signedIn.signedInAs, 'ada');
  assert.ok(signedIn.stored.korvel_access_token && signedIn.stored.korvel_refresh_token);
  const check = await fetch(`${service.url}/v1/user-vocabularies/stats`, {
    headers: { Authorization: `Bearer ${signedIn.stored.korvel_access_token}` },
  });
  assert.equal(check.status, 200, 'the stored access token works at the service');

  // The learner then captures a word: the panel, whose page was made before, is signed in.
  await copyText(desktop.env, 'The persistent effort finally paid off.');
  await pressKeys(desktop.env, 'ctrl+shift+v');
  await waitForShownPanel(desktop.env);
  let footer = null;
  await waitFor(
    async () => {
      footer = await panel.invoke('page-eval', { expression: FOOTER });
      return footer !== null && !/log in first/.test(footer);
    },
    { what: 'the capture panel signed in' },
  ).catch((failure) => {
    throw new Error(`${failure.message}: its footer says ${JSON.stringify(footer)}`);
  });
  assert.equal(
    await panel.invoke('page-eval', { expression: "localStorage.getItem('korvel_access_token')" }),
    signedIn.stored.korvel_access_token,
  );
  await program.stop();
});

// Whether the page's interface has rendered: its start gate opens after the session is read.
const PAGE_STARTED = `document.querySelector('[data-page-container]') !== null`;

// The capture panel's footer: it asks to sign in first while nobody is signed in.
const FOOTER = `document.querySelector('[data-testid="capture-footer"]')?.textContent ?? null`;
