// The home and practices tabs in the real program under Xvfb, signed in to the test's local
// service: a new learner's empty states and a learner with a week of history. The tab is
// changed with a real click on the side rail; screenshots of each tab are left for a person.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import { createLearnerWithAWeek } from '../support/practice-week.mjs';
import { startDesktop, waitFor } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

let workDir;
let service;
const learners = {};

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-practice-tabs-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
  const { tokens } = await createOnboardedLearner(service.url, 'nell', 'correct horse battery');
  await callService(service.url, tokens, 'PATCH', '/v1/preferences', { helpGuideEnabled: false });
  learners.new = tokens;
  learners.week = (
    await createLearnerWithAWeek(service.url, path.join(workDir, 'data', 'korvel.db'), 'wren', Math.floor(Date.now() / 1000))
  ).tokens;
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

// The main window reports, each time it changes, which tab shows its figures and where the
// Practices tab of the side rail is.
const TAB_STATE_SCRIPT = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  let last = '';
  // Shown: laid out inside the window and fully opaque (the sections fade in from the sides).
  const shown = (selector) => {
    const element = document.querySelector(selector);
    const r = element?.getBoundingClientRect();
    if (!r || r.width === 0 || r.left < 0 || r.right > innerWidth) return false;
    for (let node = element; node; node = node.parentElement) {
      if (getComputedStyle(node).opacity !== '1') return false;
    }
    return true;
  };
  const describe = () => {
    const tab = document.querySelector('[role="tab"][aria-label="Practices"]');
    const r = tab?.getBoundingClientRect();
    const state = {
      path: location.pathname,
      home: shown('[data-testid="home"] [data-testid="word-total"]') ? document.querySelector('[data-testid="word-total"]').textContent : null,
      board: shown('[data-testid="practice-board"] [data-testid="reckoning"] [data-card-title]')
        ? document.querySelector('[data-testid="reckoning"] [data-card-title]').textContent
        : null,
      // Every card has what it reads: no loading text, and the latest practice when there is one.
      loaded: !document.body.textContent.includes('Reading the schedule') && document.querySelectorAll('[data-band]').length + document.querySelectorAll('[data-testid="bank-standing"] p').length > 0,
      latestSession: Boolean(document.querySelector('[data-testid="latest-session"]')),
      practicesTab: r && r.width > 0 ? { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) } : null,
      splash: Boolean(document.querySelector('[data-launch-splash]')),
    };
    const json = JSON.stringify(state);
    if (json !== last) {
      last = json;
      report(state);
    }
  };
  new MutationObserver(describe).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  describe();
`;

function mainState(program, accept, what) {
  return waitFor(
    () =>
      program
        .allReports()
        .filter((entry) => entry.window === 'main')
        .map((entry) => entry.value)
        .reverse()
        .find((state) => state && !state.scriptError && accept(state)),
    { timeout: 60000, what },
  );
}

for (const [name, expected] of [
  ['new', { words: '0', title: 'NOTHING SCHEDULED', latestSession: false }],
  ['week', { words: '15', title: "TODAY'S RECKONING", latestSession: true }],
]) {
  test(`the home and practices tabs of the ${name === 'new' ? 'new learner' : 'learner with a week behind them'} in the real window`, { timeout: 180000 }, async (t) => {
    const desktop = await startDesktop(t);
    const program = desktop.launch({
      startScript: signedInStartScript(service.url, learners[name]),
      script: TAB_STATE_SCRIPT,
    });
    const home = await mainState(
      program,
      (state) => state.path === '/' && state.home === expected.words && state.practicesTab && !state.splash,
      'the home tab with its numbers',
    );
    await mkdir(screenshots, { recursive: true });
    await desktop.screenshot(path.join(screenshots, `desktop-home-${name}.png`));

    const main = await desktop.windowGeometry('Korvel');
    await desktop.x11('xdotool', 'mousemove', String(main.x + home.practicesTab.x), String(main.y + home.practicesTab.y), 'click', '1');
    await mainState(
      program,
      (state) =>
        state.path === '/practices' && state.board === expected.title && state.loaded && state.latestSession === expected.latestSession,
      `the board reading ${expected.title}`,
    );
    await desktop.screenshot(path.join(screenshots, `desktop-practices-${name}.png`));
  });
}
