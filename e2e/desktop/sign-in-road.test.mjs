// A new learner's road in the real program, against the local service: "create an account"
// in the window opens the identity server's registration page in the default browser; the
// learner registers there (done here over HTTP); the browser's korvel://callback link reaches
// the program by a second start; the window signs in, shows onboarding, the eight questions are
// answered with the pointer, and the home tab is shown. A new start is still signed in.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startLocalService } from '../support/local-service.mjs';
import { listWindows } from './capture-support.mjs';
import { startDesktop, waitFor } from './harness.mjs';
import { BUILT_SERVICE_URL, serviceStartScript } from './signed-in-pages.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

let dataDir;
let service;

before(async () => {
  dataDir = await mkdtemp(path.join(tmpdir(), 'korvel-sign-in-road-'));
  // The service names itself by the address the front end was built with; the page's requests
  // for that address are sent to this service's own port.
  service = await startLocalService({
    dataDir,
    extraArgs: ['--public-url', BUILT_SERVICE_URL],
  });
});

after(async () => {
  await service?.stop();
  if (dataDir) await rm(dataDir, { recursive: true, force: true });
});

// The main window's page reports what it shows whenever that changes: its route, the step of
// onboarding, its buttons and their places, and whether the tabs are there.
const MAIN_STATE_SCRIPT = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  const place = (element) => {
    const r = element.getBoundingClientRect();
    return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2), visible: r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight, box: [r.left, r.top, r.right, r.bottom].map(Math.round) };
  };
  let last = '';
  const describe = () => {
    const buttons = [...document.querySelectorAll('button, [role="checkbox"], input[type="checkbox"]')]
      .filter((element) => !element.closest('[data-launch-splash]'))
      .map((element) => ({
        name: (element.getAttribute('aria-label') || element.textContent || '').trim(),
        disabled: Boolean(element.disabled),
        pressed: element.getAttribute('aria-pressed'),
        at: place(element),
      }))
      .filter((button) => button.at.visible);
    const state = {
      path: location.pathname,
      size: [innerWidth, innerHeight],
      windowButtons: (() => { const row = document.querySelector('[data-testid="window-buttons"]'); return row ? place(row).box : null; })(),
      splash: Boolean(document.querySelector('[data-launch-splash]')),
      step: document.querySelector('[data-testid="onboarding-screen"]')?.dataset.step ?? null,
      tabs: [...document.querySelectorAll('[role="tab"]')].map((tab) => tab.getAttribute('aria-label')),
      alert: document.querySelector('[role="alert"]')?.textContent ?? null,
      receipt: document.querySelector('[data-testid="onboarding-receipt"]')?.textContent ?? null,
      // While something slides or fades in, the places above are not yet where a click lands.
      moving: document.getAnimations().some((animation) => animation.playState === 'running'),
      buttons,
    };
    const json = JSON.stringify(state);
    if (json !== last) {
      last = json;
      report(state);
    }
  };
  let scheduled = false;
  const schedule = () => {
    if (scheduled) return;
    scheduled = true;
    setTimeout(() => {
      scheduled = false;
      describe();
    }, 60);
  };
  new MutationObserver(schedule).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  window.addEventListener('resize', schedule);
  for (const type of ['transitionend', 'transitioncancel', 'animationend', 'animationcancel']) {
    document.addEventListener(type, schedule, true);
  }
  // Animations that end without an event (the Web Animations API's own) are seen here.
  setInterval(() => { if (last.includes('"moving":true')) describe(); }, 100);
  describe();
`;

/** The newest state of the main window that satisfies `accept`, among reports from `since` on. */
function mainState(program, accept, what, since = 0, timeout = 30000) {
  return waitFor(
    () =>
      program
        .allReports()
        .slice(since)
        .filter((entry) => entry.window === 'main')
        .map((entry) => entry.value)
        .reverse()
        .find((state) => state && !state.scriptError && !state.splash && accept(state)),
    { timeout, what },
  );
}

async function mainWindow(env) {
  return waitFor(
    async () => {
      const windows = (await listWindows(env)).filter((w) => w.title === 'Korvel' && w.width !== 680);
      return windows.sort((a, b) => b.width * b.height - a.width * a.height)[0];
    },
    { what: 'the main window' },
  );
}

/** Clicks the button named `name` (a string or pattern) with the pointer; waits for `accept` after it. */
async function press(desktop, program, name, accept, what) {
  const matches = (button) => (typeof name === 'string' ? button.name === name : name.test(button.name));
  // A click that lands while the page is still laying itself out can miss; the press is then
  // made again at the button's newest place, only while what it should bring has not come.
  for (let attempt = 1; ; attempt += 1) {
    const state = await mainState(
      program,
      (s) => !s.moving && s.buttons.some((button) => matches(button) && !button.disabled),
      `the button ${name}, still`,
    );
    const { at } = state.buttons.find((button) => matches(button) && !button.disabled);
    const since = program.allReports().length;
    const window = await mainWindow(desktop.env);
    await desktop.x11('xdotool', 'mousemove', String(window.x + at.x), String(window.y + at.y), 'click', '1');
    if (!accept) return null;
    try {
      return await mainState(
        program,
        accept,
        what ?? `what follows ${name}`,
        since,
        attempt < 3 ? 10000 : undefined,
      );
    } catch (error) {
      if (attempt >= 3) throw error;
    }
  }
}

/** Registers on the identity server's registration page that the program opened; gives the return link. */
async function registerOverHttp(openedUrl, username) {
  const opened = new URL(openedUrl.replace(BUILT_SERVICE_URL, service.url));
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
  const answer = await fetch(`${opened.origin}${opened.pathname}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: form,
    redirect: 'manual',
  });
  assert.equal(answer.status, 302, await answer.text());
  return answer.headers.get('location');
}

test('from a fresh start to the home tab through the window alone', { timeout: 300000 }, async (t) => {
  await mkdir(screenshots, { recursive: true });
  const shot = (name) => desktop.screenshot(path.join(screenshots, `desktop-${name}.png`));
  const desktop = await startDesktop(t);
  const openedInBrowser = await desktop.installFakeBrowser();
  const launch = () =>
    desktop.launch({
      startScript: serviceStartScript(service.url),
      script: MAIN_STATE_SCRIPT,
    });
  let program = launch();

  await mainState(
    program,
    (s) => s.path === '/login' && s.buttons.some((b) => b.name === 'CONTINUE WITH KORVEL' && !b.disabled),
    'the sign-in screen',
  );
  await shot('sign-in');
  await press(desktop, program, /CREATE ACCOUNT$/, (s) => s.path === '/register', 'the registration screen');
  // The page stays as it is while the default browser opens the registration page.
  await press(desktop, program, 'CREATE ACCOUNT', null);
  const [registrationUrl] = await waitFor(
    async () => {
      const opened = await openedInBrowser();
      return opened.length > 0 ? opened : null;
    },
    { what: 'the registration page in the default browser' },
  );
  const address = new URL(registrationUrl);
  assert.equal(address.pathname, '/realms/korvel/protocol/openid-connect/registrations');
  assert.equal(address.searchParams.get('code_challenge_method'), 'S256');
  assert.equal(address.searchParams.get('redirect_uri'), 'korvel://callback');
  assert.match(address.searchParams.get('code_challenge'), /^[A-Za-z0-9_-]{43}$/);

  const link = await registerOverHttp(registrationUrl, 'ada');
  assert.match(link, /^korvel:\/\/callback\?/);
  const second = desktop.launch({ args: [link] });
  assert.equal((await second.exited()).code, 0);

  // Signed in: the eight questions.
  await mainState(program, (s) => s.path === '/onboarding' && s.step === '0', 'onboarding');
  // This desktop's locale names no region: the country is searched for and picked.
  await press(desktop, program, 'Choose a country', (s) => s.buttons.some((b) => b.name === 'Close'));
  await desktop.x11('xdotool', 'type', '--delay', '40', 'germ');
  await mainState(
    program,
    (s) => s.buttons.some((b) => /Germany/.test(b.name)) && !s.buttons.some((b) => /Andorra/.test(b.name)),
    "the search's results",
  );
  await press(desktop, program, /Germany/, (s) => s.buttons.some((b) => b.name === 'Change'));
  await shot('onboarding-1-country');
  const atStep = (n) => (s) => s.step === String(n);
  const ready = (s) =>
    s.buttons.some((b) => b.name.includes('Continue') && !b.disabled) ||
    s.buttons.some((b) => b.name === 'Start learning' && !b.disabled);
  await press(desktop, program, 'Continue', atStep(1));
  await press(
    desktop,
    program,
    'German',
    (s) => atStep(1)(s) && s.buttons.some((b) => b.name.startsWith('German')),
  );
  await shot('onboarding-2-language');
  await press(desktop, program, 'Continue', atStep(2));
  await press(desktop, program, 'English', (s) => atStep(2)(s) && ready(s));
  await shot('onboarding-3-target');
  await press(desktop, program, 'Continue', atStep(3));
  await press(desktop, program, /^Reading widely/, (s) => atStep(3)(s) && ready(s));
  await shot('onboarding-4-purpose');
  await press(desktop, program, 'Continue', atStep(4));
  await press(desktop, program, /^B2/, (s) => atStep(4)(s) && ready(s));
  await shot('onboarding-5-level');
  await press(desktop, program, 'Continue', atStep(5));
  await press(desktop, program, /^Travel/, (s) => atStep(5)(s));
  await shot('onboarding-6-interests');
  // At the main window's smallest size the top row stays clear of the window buttons, whose
  // strip a press would otherwise reach (and minimise the window instead of skipping).
  const usual = await mainWindow(desktop.env);
  await desktop.x11('xdotool', 'windowsize', usual.id, '1024', '700');
  const small = await mainState(
    program,
    (s) => atStep(5)(s) && s.size[0] === 1024 && s.size[1] === 700 && !s.moving && s.windowButtons,
    'onboarding at 1024 × 700',
  );
  const skip = small.buttons.find((b) => b.name.startsWith('Skip'));
  assert.ok(skip, 'the step can be skipped');
  const [left, top, right, bottom] = small.windowButtons;
  const apart =
    skip.at.box[1] >= bottom || skip.at.box[3] <= top || skip.at.box[0] >= right || skip.at.box[2] <= left;
  assert.ok(apart, `"Skip" at ${skip.at.box} is clear of the window buttons at ${small.windowButtons}`);
  await shot('onboarding-1024x700');
  await desktop.x11('xdotool', 'windowsize', usual.id, String(usual.width), String(usual.height));
  await mainState(program, (s) => s.size[0] === usual.width && !s.moving, 'onboarding at its usual size');
  await press(desktop, program, 'Continue', atStep(6));
  await press(desktop, program, '10 words', (s) => s.receipt?.includes('10 words'));
  await press(desktop, program, 'EVENING', (s) => s.receipt?.includes('10 words · 20:00'));
  await shot('onboarding-7-rhythm');
  await press(desktop, program, 'Continue', atStep(7));
  await press(desktop, program, 'Garnet', (s) =>
    s.buttons.some((b) => b.name === 'Garnet' && b.pressed === 'true'),
  );
  await shot('onboarding-8-colour');
  await press(
    desktop,
    program,
    'Start learning',
    (s) => s.path === '/' && s.tabs.includes('Home'),
    'the home tab',
  );
  await shot('home');

  // A new start: still signed in, onboarding done.
  await program.stop();
  program = launch();
  const again = await mainState(
    program,
    (s) => s.path === '/' && s.tabs.includes('Home'),
    'the home tab after a restart',
  );
  assert.equal(again.step, null);
  assert.ok(
    !program.allReports().some((entry) => entry.window === 'main' && entry.value?.path === '/onboarding'),
  );
  await program.stop();
});
