// The desktop settings in the real program: the sheets are laid over the main window's page
// and pressed there; keys come from xdotool, the autostart entry and the settings file are
// read from the test's home, the window icon with xprop.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startStaticServer } from '../browser/support/browser-harness.mjs';
import { buildPageDriver } from '../support/page-driver.mjs';
import { copyText, grabKey, pressKeys, settingsFile, startPageRemote, waitFor } from './capture-support.mjs';
import { quietWindow, startDesktop } from './harness.mjs';

let driverDir;
let driverServer;

before(async () => {
  driverDir = await mkdtemp(path.join(tmpdir(), 'korvel-settings-driver-'));
  const driver = await buildPageDriver(fileURLToPath(new URL('./settings-driver.tsx', import.meta.url)));
  await writeFile(path.join(driverDir, 'driver.js'), driver);
  await writeFile(path.join(driverDir, 'index.html'), '<!doctype html><title>driver</title>');
  driverServer = await startStaticServer(driverDir);
});

after(async () => {
  await driverServer?.close();
  if (driverDir) await rm(driverDir, { recursive: true, force: true });
});

// The program with the settings sheets over its main window and the page remote in both.
async function startProgram(t, desktop) {
  const remote = await startPageRemote();
  t.after(() => remote.close());
  const program = desktop.launch({
    script: `
      if (window.hostBridge && hostBridge.window.getCurrentWindow().label === 'main') {
        const driverScript = document.createElement('script');
        driverScript.src = ${JSON.stringify(`${driverServer.url}/driver.js`)};
        driverScript.onload = () => driver.mountSettings();
        document.head.append(driverScript);
      }
      ${remote.script}`,
  });
  const main = remote.page('main');
  const panel = remote.page('capture');
  const evaluate = (expression) => main.invoke('page-eval', { expression });
  await waitFor(
    () => main.ready() && evaluate('!!document.querySelector("[data-testid=desktop-settings-sheet]")'),
    {
      what: 'the settings sheets in the main window',
    },
  );
  await waitFor(() => panel.ready(), { what: 'the capture panel page' });
  return { program, main, panel, evaluate };
}

const shortcutButton = 'document.querySelector(\'[aria-label^="Lookup Shortcut"]\')';
const shortcutLabel = `${shortcutButton}.textContent`;

async function focusMainWindow(desktop) {
  const { id } = await desktop.windowGeometry('Korvel');
  await desktop.x11('xdotool', 'windowactivate', '--sync', id);
}

async function record(session, desktop, keys) {
  await session.evaluate(`${shortcutButton}.click()`);
  await waitFor(async () => (await session.evaluate(shortcutLabel)) === 'PRESS', { what: 'recording' });
  await focusMainWindow(desktop);
  await pressKeys(desktop.env, keys);
  await waitFor(async () => (await session.evaluate(shortcutLabel)) !== 'PRESS', {
    what: 'recording to end',
  });
}

// Presses the keys and gives the capture events that follow: waits for the `expected` number,
// then a moment more to catch an extra one.
async function capturesAfter(session, env, keys, expected) {
  const before = session.panel.events.length;
  await pressKeys(env, keys);
  await waitFor(() => session.panel.events.length >= before + expected, {
    what: `${expected} capture event(s) after ${keys}`,
  });
  await quietWindow();
  const events = session.panel.events.slice(before).map((event) => event.payload);
  if (events.length > 0) await session.panel.invoke('hide_capture_panel');
  return events;
}

test(
  'the lookup shortcut recorded in the sheet replaces the old one and survives a restart',
  { timeout: 300000 },
  async (t) => {
    const desktop = await startDesktop(t, { windowManager: true });
    const session = await startProgram(t, desktop);
    await waitFor(async () => (await session.evaluate(shortcutLabel)) === '⌘⇧V', {
      what: 'the shortcut shown',
    });

    await record(session, desktop, 'ctrl+alt+k');
    // Recording ends with the press; the new keys are shown once the host has taken them.
    await waitFor(async () => (await session.evaluate(shortcutLabel)) === '⌃⌥K', {
      what: 'the recorded shortcut shown',
    });
    assert.equal(await session.main.invoke('get_capture_shortcut'), 'Ctrl+Alt+K');

    await copyText(desktop.env, 'Rabe');
    assert.deepEqual(
      await capturesAfter(session, desktop.env, 'ctrl+shift+v', 0),
      [],
      'the old shortcut is given back',
    );
    assert.deepEqual(await capturesAfter(session, desktop.env, 'ctrl+alt+k', 1), [
      { text: 'Rabe', sourceUrl: null },
    ]);

    // A combination another program holds is refused: the sheet says so and the shortcut stays.
    // (That program holds it with Caps Lock on, so the press without reaches the window.)
    const grabber = await grabKey(desktop.env, 'j', 'control', 'alt', 'capslock');
    try {
      await record(session, desktop, 'ctrl+alt+j');
      await waitFor(
        () =>
          session.evaluate(
            'document.body.textContent.includes("Another app already holds that combination")',
          ),
        {
          what: 'the refusal in the sheet',
        },
      );
      assert.equal(await session.evaluate(shortcutLabel), '⌃⌥K');
      assert.equal(await session.main.invoke('get_capture_shortcut'), 'Ctrl+Alt+K');
    } finally {
      grabber.kill();
    }
    await desktop.screenshot(
      path.join(
        process.env.KORVEL_BUILD_DIR ?? 'build-test',
        'results',
        'screenshots',
        'desktop-settings-sheet.png',
      ),
    );

    assert.equal(JSON.parse(await readFile(settingsFile(desktop), 'utf8')).captureShortcut, 'Ctrl+Alt+K');
    await session.program.stop();
    const again = await startProgram(t, desktop);
    assert.equal(await again.main.invoke('get_capture_shortcut'), 'Ctrl+Alt+K');
    await waitFor(async () => (await again.evaluate(shortcutLabel)) === '⌃⌥K', {
      what: 'the saved shortcut shown',
    });
    await copyText(desktop.env, 'Krähe');
    assert.deepEqual(await capturesAfter(again, desktop.env, 'ctrl+alt+k', 1), [
      { text: 'Krähe', sourceUrl: null },
    ]);
  },
);

test(
  'launch at login off removes the autostart entry, on writes it; the brand mark changes the window icon',
  { timeout: 300000 },
  async (t) => {
    const desktop = await startDesktop(t);
    const session = await startProgram(t, desktop);
    const autostartDir = path.join(desktop.env.XDG_CONFIG_HOME, 'autostart');
    const entries = async () =>
      (await readdir(autostartDir).catch(() => [])).filter((name) => name.endsWith('.desktop'));
    const launchSwitch = 'document.querySelector(\'[role="switch"][aria-label="Launch at Login"]\')';

    // The first start turned launch at login on.
    await waitFor(
      async () => (await session.evaluate(`${launchSwitch}.getAttribute('aria-checked')`)) === 'true',
      {
        what: 'the switch showing the entry',
      },
    );
    assert.equal((await entries()).length, 1);

    await session.evaluate(`${launchSwitch}.click()`);
    await waitFor(async () => (await entries()).length === 0, { what: 'the entry removed' });
    assert.equal(await session.evaluate(`${launchSwitch}.getAttribute('aria-checked')`), 'false');
    await session.evaluate(`${launchSwitch}.click()`);
    await waitFor(async () => (await entries()).length === 1, { what: 'the entry written' });
    const [entry] = await entries();
    assert.match(await readFile(path.join(autostartDir, entry), 'utf8'), /^Exec=.*korvel-desktop/m);
    assert.equal(
      await session.evaluate('document.body.textContent.includes("Your system refused the login item")'),
      false,
    );

    // GDK hands the window's icon to the X server as the icon pixmap of WM_HINTS; each new
    // icon is a new pixmap.
    const { id } = await desktop.windowGeometry('Korvel');
    const iconPixmap = async () =>
      (await desktop.x11('xprop', '-id', id, 'WM_HINTS')).match(
        /bitmap id # to use for icon: (0x[0-9a-f]+)/,
      )?.[1];
    const pick = (mark) =>
      session.evaluate(
        `[...document.querySelectorAll('button')].find((b) => b.textContent.endsWith('${mark}')).click()`,
      );
    const inkIcon = await waitFor(iconPixmap, { what: 'the window icon' });
    await pick('Crimson');
    const crimsonIcon = await waitFor(async () => ((await iconPixmap()) !== inkIcon ? iconPixmap() : null), {
      what: 'the crimson window icon',
    });
    await pick('Ink');
    await waitFor(async () => ![inkIcon, crimsonIcon].includes(await iconPixmap()), {
      what: 'the ink window icon again',
    });
  },
);
