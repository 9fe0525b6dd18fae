// The tray menu as a desktop's tray sees it over D-Bus: its entries follow the
// clipboard history, the shortcut and the page's labels, and its clicks reopen
// texts, capture, show the main window and quit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readdir, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { quietWindow, startDesktop } from './harness.mjs';
import {
  copySecret,
  copyText,
  isViewable,
  listWindows,
  pressKeys,
  startCaptureDesktop,
  startTrayWatcher,
  waitFor,
  waitForShownPanel,
} from './capture-support.mjs';

const actions = ['---', 'Open Korvel', 'Look Up Clipboard\t⌘⇧V', 'Quit Korvel'];
const german = {
  open: 'Korvel öffnen',
  capture: 'Zwischenablage nachschlagen',
  quit: 'Korvel beenden',
  empty: 'Noch nichts kopiert',
  quitOnboarding: 'Einführung beenden',
};

test('tray menu', { timeout: 300000 }, async (t) => {
  const { env, program, menu, panel, main } = await startCaptureDesktop(t);

  const waitForHistory = (what, history) =>
    menu.waitForLabels(what, (labels) => labels.join('\n') === [...history, ...actions].join('\n'));

  await t.test('starts with the disabled placeholder and the English entries', async () => {
    const entries = await menu.entries();
    assert.deepEqual(
      entries.map((e) => (e.separator ? '---' : e.label)),
      ['Nothing copied yet', ...actions],
    );
    assert.equal(entries[0].enabled, false);
    assert.ok(entries.slice(2).every((e) => e.enabled));
  });

  await t.test('copies enter the history newest first, trimmed, once each; secrets never', async () => {
    await copyText(env, '  hello_world  ');
    await waitForHistory('the first copy', ['hello_world']);
    await copyText(env, 'Wort');
    await waitForHistory('the second copy', ['Wort', 'hello_world']);
    await copyText(env, 'hello_world');
    await waitForHistory('the first copy moved to the front', ['hello_world', 'Wort']);

    // The program reads the secret hint of the copy and never asks for its text; the
    // next copy then follows the earlier ones directly.
    const owner = await copySecret(env, 'hunter2');
    await waitFor(() => owner.given.includes('hint'), { what: 'the secret hint read' });
    await copyText(env, '\n\n   first real line   \n' + 'x'.repeat(60));
    await waitForHistory('a multi-line copy', ['first real line', 'hello_world', 'Wort']);
    await ended(owner);
    assert.ok(!owner.given.includes('text'), `the secret owner was asked for: ${owner.given}`);
  });

  await t.test('a history entry reopens its whole text without reordering the history', async () => {
    await menu.click('Wort'); // the third entry
    const shown = await waitForShownPanel(env, { at: [620, 86] });
    assert.deepEqual([shown.x, shown.y], [620, 86]);
    await waitFor(() => panel.events.length > 0, {
      what: 'the capture event',
    });
    assert.deepEqual(panel.events.at(-1).payload, {
      text: 'Wort',
      sourceUrl: null,
    });
    assert.deepEqual(await panel.invoke('take_pending_capture'), {
      text: 'Wort',
      sourceUrl: null,
    });
    assert.deepEqual((await menu.labels()).slice(0, 3), ['first real line', 'hello_world', 'Wort']);
    assert.equal(await panel.invoke('hide_capture_panel'), true);
  });

  await t.test('the capture entry captures the clipboard now', async () => {
    await copyText(env, ' Sehnsucht ');
    const before = panel.events.length;
    await menu.click('Look Up Clipboard\t⌘⇧V');
    await waitFor(() => panel.events.length > before, {
      what: 'the capture event',
    });
    assert.deepEqual(panel.events.at(-1).payload, {
      text: 'Sehnsucht',
      sourceUrl: null,
    });
    await waitForShownPanel(env);
    // The history takes the copy from the clipboard watcher, which may come after the panel.
    await menu.waitForLabels('the copy at the top of the history', (labels) => labels[0] === 'Sehnsucht');
    assert.equal(await panel.invoke('hide_capture_panel'), true);
  });

  await t.test(
    'translated labels replace the English ones; a label set without a key is refused',
    async () => {
      await main.invoke('set_tray_menu', {
        labels: { ...german, showQuitOnboarding: true },
      });
      const labels = await menu.waitForLabels('the German labels', (l) => l.includes('Korvel beenden'));
      assert.deepEqual(labels.slice(-5), [
        '---',
        'Korvel öffnen',
        'Zwischenablage nachschlagen\t⌘⇧V',
        'Einführung beenden',
        'Korvel beenden',
      ]);

      const before = main.events.length;
      await menu.click('Einführung beenden');
      await waitFor(() => main.events.length > before, {
        what: 'the quit-onboarding event',
      });
      await quietWindow();
      assert.deepEqual(
        main.events.slice(before).map((e) => [e.event, e.payload]),
        [['quit-onboarding', null]],
        'one click, one event',
      );

      const { empty, ...withoutEmpty } = german;
      assert.ok(empty);
      await assert.rejects(
        main.invoke('set_tray_menu', {
          labels: { ...withoutEmpty, showQuitOnboarding: false },
        }),
        /^Error: invalid args `labels` for command `set_tray_menu`: missing field `empty`$/,
      );
      await quietWindow();
      assert.deepEqual((await menu.labels()).slice(-2), ['Einführung beenden', 'Korvel beenden']);

      await main.invoke('set_tray_menu', {
        labels: { ...german, showQuitOnboarding: false },
      });
      await menu.waitForLabels('the onboarding entry gone', (l) => !l.includes('Einführung beenden'));
    },
  );

  await t.test('open shows the main window again', async () => {
    const mainWindow = (await listWindows(env)).find((w) => w.title === 'Korvel' && w.width !== 680);
    assert.ok(mainWindow, 'the main window exists');
    await main.invoke('plugin:window|hide', { label: 'main' });
    await waitFor(async () => !(await isViewable(env, mainWindow.id)), {
      what: 'the main window hidden',
    });
    await menu.click('Korvel öffnen');
    await waitFor(() => isViewable(env, mainWindow.id), {
      what: 'the main window shown',
    });
  });

  await t.test("quit ends the program with status 0 and removes the tray icon's folder", async () => {
    const folder = path.join(env.XDG_RUNTIME_DIR, `korvel-tray-${program.pid}`);
    assert.deepEqual(await readdir(folder), ['korvel-tray.png']);
    await menu.click('Korvel beenden');
    const ended = await program.exited();
    assert.deepEqual([ended.code, ended.signal], [0, null]);
    await assert.rejects(stat(folder), { code: 'ENOENT' });
  });
});

// Resolves when `child` has ended (the secret's owner does once another copy takes over).
function ended(child) {
  return new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
}

// Icon folders of runs that ended without removing theirs (a crash) are removed
// at the next start; the folder of a process that still runs is left alone.
// When the first tray library is missing the next one is used.
test('stale tray icon folders are removed at start; a missing first tray library falls back to the next', async (t) => {
  const desktop = await startDesktop(t);
  const runtime = desktop.env.XDG_RUNTIME_DIR;
  // Beyond the largest process number Linux hands out: never a running process.
  const stale = path.join(runtime, 'korvel-tray-4194305');
  const running = path.join(runtime, `korvel-tray-${process.pid}`);
  const unrelated = path.join(runtime, 'korvel-tray-notes');
  for (const folder of [stale, running, unrelated]) {
    await mkdir(folder);
    await writeFile(path.join(folder, 'korvel-tray.png'), 'old');
  }
  const watcher = await startTrayWatcher(desktop.env);
  t.after(() => watcher.close());
  const program = desktop.launch({
    extraEnv: {
      KORVEL_TEST_TRAY_LIBRARY: 'libkorvel-no-such-tray.so.1:libayatana-appindicator3.so.1',
    },
  });
  const menu = await watcher.trayMenu();
  assert.ok((await menu.labels()).includes('Quit Korvel'));
  const folders = (await readdir(runtime)).filter((name) => name.startsWith('korvel-tray-'));
  assert.deepEqual(
    folders.sort(),
    [`korvel-tray-${process.pid}`, `korvel-tray-${program.pid}`, 'korvel-tray-notes'].sort(),
  );
  assert.deepEqual(
    program.stderr.filter((line) => /tray/i.test(line)),
    [],
  );
});

test('without the tray library the program runs without a tray, saying so once', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    extraEnv: { KORVEL_TEST_TRAY_LIBRARY: 'libkorvel-no-such-tray.so.1' },
    script: "report('loaded')",
  });
  await program.reports(1);
  await copyText(desktop.env, 'ohne Tray');
  await pressKeys(desktop.env, 'ctrl+shift+v');
  await waitForShownPanel(desktop.env);
  assert.deepEqual(
    program.stderr.filter((line) => /tray/i.test(line)),
    ['no tray: the application-indicator library (libkorvel-no-such-tray.so.1) is not installed'],
  );
});
