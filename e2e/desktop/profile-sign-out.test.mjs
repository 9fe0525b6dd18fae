// Signing out from the profile tab of the real program: after the native confirmation the main
// window is back at sign-in, the session is over at the identity server, and the capture
// panel's page, which reads the session again for each new text, asks to sign in too.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { callService, refreshStatus, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import {
  PANEL_STATE_SCRIPT,
  afterwards,
  bringUpPanel,
  clickAt,
  panelState,
} from './capture-panel-driver.mjs';
import { startDesktop, waitFor } from './harness.mjs';
import { BUILT_SERVICE_URL, signedInStartScript } from './signed-in-pages.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-profile-sign-out-'));
  // The identity server names the issuer the front end was built with, so that the program's
  // sign-out reaches it.
  service = await startLocalService({
    dataDir: path.join(workDir, 'data'),
    extraArgs: ['--public-url', BUILT_SERVICE_URL],
  });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

// The main window reports its address and where its profile tab and sign-out link are.
const MAIN_SCRIPT = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  const place = (element) => {
    const r = element?.getBoundingClientRect();
    return r && r.width > 0 ? { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) } : null;
  };
  let last = '';
  const describe = () => {
    const signOut = [...document.querySelectorAll('[data-testid="identity-panel"] button')].find(
      (button) => button.textContent === 'SIGN OUT',
    );
    // As a learner would scroll to it, were the window too low to show it.
    if (signOut && signOut.getBoundingClientRect().bottom > innerHeight) signOut.scrollIntoView({ block: 'center' });
    // The panel flies in when the tab opens: its link is given once it has come to rest.
    const piece = document.querySelector('[data-testid="identity-panel"]')?.parentElement;
    const shift = piece ? getComputedStyle(piece).transform : 'none';
    const resting = shift === 'none' || shift === 'matrix(1, 0, 0, 1, 0, 0)';
    const state = {
      path: location.pathname,
      tab: place(document.querySelector('[role="tab"][aria-label="Profile"]')),
      signOut: resting ? place(signOut) : null,
    };
    const json = JSON.stringify(state);
    if (json !== last) {
      last = json;
      report(state);
    }
  };
  new MutationObserver(describe).observe(document, { subtree: true, childList: true, attributes: true });
  describe();
`;

test(
  "signing out in the main window signs the capture panel's page out too",
  { timeout: 300000 },
  async (t) => {
    const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
    await callService(service.url, tokens, 'PATCH', '/v1/preferences', { helpGuideEnabled: false });
    const desktop = await startDesktop(t);
    const program = desktop.launch({
      startScript: signedInStartScript(service.url, tokens),
      script: `await Promise.all([(async () => { ${PANEL_STATE_SCRIPT} })(), (async () => { ${MAIN_SCRIPT} })()]);`,
    });
    const mainState = (accept, what) =>
      waitFor(
        () =>
          program
            .allReports()
            .filter((entry) => entry.window === 'main')
            .map((entry) => entry.value)
            .reverse()
            .find((state) => state && !state.scriptError && accept(state)),
        { timeout: 30000, what },
      );
    const clickInMain = async (at) => {
      const main = await desktop.windowGeometry('Korvel');
      await desktop.x11('xdotool', 'mousemove', String(main.x + at.x), String(main.y + at.y), 'click', '1');
    };

    // Signed in, the panel offers its words for look-up.
    await panelState(program, () => true, "the panel's page");
    const signedIn = await bringUpPanel(desktop, program, 'A harbour at night.');
    assert.doesNotMatch(signedIn.footer, /log in first/);
    await afterwards(
      program,
      () => clickAt(desktop, signedIn.close),
      (s) => s.visible === 'hidden',
      'the panel hidden',
    );

    const home = await mainState((state) => state.tab, 'the profile tab');
    await clickInMain(home.tab);
    const confirmation = async () =>
      (
        await desktop.x11('xdotool', 'search', '--onlyvisible', '--name', '^Sign Out$').catch(() => '')
      ).trim();
    // A press that lands while the tab is still settling is pressed again.
    const dialog = await waitFor(
      async () => {
        const profile = await mainState(
          (state) => state.path === '/profile' && state.signOut,
          'the sign-out link',
        );
        await clickInMain(profile.signOut);
        return waitFor(confirmation, { timeout: 3000, what: 'the confirmation' }).catch(() => null);
      },
      { what: 'the sign-out confirmation' },
    );
    await desktop.x11('xdotool', 'windowfocus', '--sync', dialog.split('\n')[0]);
    await mkdir(screenshots, { recursive: true });
    await desktop.screenshot(path.join(screenshots, 'profile-sign-out-confirmation.png'));
    await desktop.x11('xdotool', 'key', 'Return');

    await mainState((state) => state.path === '/login', 'the sign-in screen');
    await waitFor(async () => (await refreshStatus(service.url, tokens.refresh_token)) !== 200, {
      what: 'the refresh token refused',
    });

    const signedOut = await bringUpPanel(desktop, program, 'Another evening by the sea.');
    const footer = await panelState(
      program,
      (s) => s.text === signedOut.text && /log in first/.test(s.footer ?? ''),
      'the panel asking to sign in',
    );
    assert.match(footer.footer, /log in first/);
    await desktop.screenshot(path.join(screenshots, 'profile-sign-out-panel.png'));
  },
);
