// The tray menu as a desktop's tray sees it over D-Bus: its entries follow the
// clipboard history, the shortcut and the page's labels, and its clicks reopen
// texts, capture, show the main window and quit.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  copySecret,
  copyText,
  isViewable,
  listWindows,
  sleep,
  startDisplay,
  startProgram,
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

describe('tray menu', { timeout: 120000 }, () => {
  let display, watcher, program, menu, panel, main;
  before(async () => {
    display = await startDisplay();
    watcher = await startTrayWatcher();
    program = await startProgram(display);
    menu = await watcher.trayMenu();
    panel = program.page('capture');
    main = program.page('main');
    await waitFor('the capture panel page', () => panel.ready(), { timeout: 20000 });
  });
  after(async () => {
    await program?.stop();
    await watcher?.close();
    await display?.stop();
  });

  const waitForHistory = (what, history) =>
    menu.waitForLabels(what, (labels) => labels.join('\n') === [...history, ...actions].join('\n'));

  test('starts with the disabled placeholder and the English entries', async () => {
    const entries = await menu.entries();
    assert.deepEqual(
      entries.map((e) => (e.separator ? '---' : e.label)),
      ['Nothing copied yet', ...actions],
    );
    assert.equal(entries[0].enabled, false);
    assert.ok(entries.slice(2).every((e) => e.enabled));
  });

  test('copies enter the history newest first, trimmed, once each; secrets never', async () => {
    await copyText(display.env, '  hello_world  ');
    await waitForHistory('the first copy', ['hello_world']);
    await copyText(display.env, 'Wort');
    await waitForHistory('the second copy', ['Wort', 'hello_world']);
    await copyText(display.env, 'hello_world');
    await waitForHistory('the first copy moved to the front', ['hello_world', 'Wort']);

    const owner = await copySecret(display.env, 'hunter2');
    await sleep(2500);
    assert.deepEqual(await menu.labels(), ['hello_world', 'Wort', ...actions]);
    await copyText(display.env, '\n\n   first real line   \n' + 'x'.repeat(60));
    await waitForHistory('a multi-line copy', ['first real line', 'hello_world', 'Wort']);
    await ended(owner);
  });

  test('a history entry reopens its whole text without reordering the history', async () => {
    await menu.click(2); // "Wort", the third entry
    const shown = await waitForShownPanel(display.env);
    assert.deepEqual([shown.x, shown.y], [620, 86]);
    await waitFor('the capture event', () => panel.events.length > 0);
    assert.deepEqual(panel.events.at(-1).payload, { text: 'Wort', sourceUrl: null });
    assert.deepEqual(await panel.invoke('take_pending_capture'), { text: 'Wort', sourceUrl: null });
    assert.deepEqual((await menu.labels()).slice(0, 3), ['first real line', 'hello_world', 'Wort']);
    assert.equal(await panel.invoke('hide_capture_panel'), true);
  });

  test('the capture entry captures the clipboard now', async () => {
    await copyText(display.env, ' Sehnsucht ');
    const before = panel.events.length;
    await menu.click((await menu.labels()).indexOf('Look Up Clipboard\t⌘⇧V'));
    await waitFor('the capture event', () => panel.events.length > before);
    assert.deepEqual(panel.events.at(-1).payload, { text: 'Sehnsucht', sourceUrl: null });
    await waitForShownPanel(display.env);
    assert.equal((await menu.labels())[0], 'Sehnsucht');
    assert.equal(await panel.invoke('hide_capture_panel'), true);
  });

  test('translated labels replace the English ones; a label set without a key is refused', async () => {
    await main.invoke('set_tray_menu', { labels: { ...german, showQuitOnboarding: true } });
    const labels = await menu.waitForLabels('the German labels', (l) => l.includes('Korvel beenden'));
    assert.deepEqual(labels.slice(-5), ['---', 'Korvel öffnen', 'Zwischenablage nachschlagen\t⌘⇧V', 'Einführung beenden', 'Korvel beenden']);

    const { empty, ...withoutEmpty } = german;
    assert.ok(empty);
    await assert.rejects(
      main.invoke('set_tray_menu', { labels: { ...withoutEmpty, showQuitOnboarding: false } }),
      /^Error: invalid args `labels` for command `set_tray_menu`: missing field `empty`$/,
    );
    await sleep(300);
    assert.deepEqual((await menu.labels()).slice(-2), ['Einführung beenden', 'Korvel beenden']);

    await main.invoke('set_tray_menu', { labels: { ...german, showQuitOnboarding: false } });
    await menu.waitForLabels('the onboarding entry gone', (l) => !l.includes('Einführung beenden'));
  });

  test('open shows the main window again', async () => {
    const mainWindow = (await listWindows(display.env)).find((w) => w.title === 'Korvel' && w.width !== 680);
    assert.ok(mainWindow, 'the main window exists');
    await main.invoke('plugin:window|hide', { label: 'main' });
    await waitFor('the main window hidden', async () => !(await isViewable(display.env, mainWindow.id)));
    const labels = await menu.labels();
    await menu.click(labels.indexOf('Korvel öffnen'));
    await waitFor('the main window shown', () => isViewable(display.env, mainWindow.id));
  });

  test('quit ends the program with status 0', async () => {
    const labels = await menu.labels();
    await menu.click(labels.indexOf('Korvel beenden'));
    assert.deepEqual(await program.exited, { code: 0, signal: null });
  });
});

// Resolves when `child` has ended (the secret's owner does once another copy takes over).
function ended(child) {
  return new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
}
