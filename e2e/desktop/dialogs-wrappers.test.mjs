// The interface's own dialog and link functions in the real program under Xvfb: a
// confirmation is a GTK dialog whose buttons run the request's callbacks, and web links reach
// the default browser.
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { before, test } from 'node:test';
import { buildPageDriver } from '../support/page-driver.mjs';
import { quietWindow, startDesktop, waitFor } from './harness.mjs';

let driver;

before(async () => {
  driver = await buildPageDriver(fileURLToPath(new URL('./dialogs-driver.ts', import.meta.url)));
});

/** The harness's script: the driver, then `call` in the main window only. */
const script = (call) => `${driver}\nif (driver.inMainWindow()) { ${call} }`;

/** The X window id of the dialog titled `title`, once it is shown. */
async function dialogWindow(desktop, title) {
  return waitFor(
    async () =>
      (await desktop.x11('xdotool', 'search', '--onlyvisible', '--name', `^${title}$`).catch(() => ''))
        .trim()
        .split('\n')[0],
    { what: `the dialog "${title}"` },
  );
}

test('a confirmation shows a GTK dialog and its buttons run the callbacks', async (t) => {
  for (const { key, calls } of [
    // Return presses the default button, the confirming one; Escape closes the dialog.
    { key: 'Return', calls: ['confirm'] },
    { key: 'Escape', calls: ['cancel'] },
  ]) {
    const desktop = await startDesktop(t);
    const program = desktop.launch({ script: script('driver.askToConfirm(report)') });
    assert.deepEqual(await program.reports(1), ['asked']);
    const dialog = await dialogWindow(desktop, 'Delete word\\?');
    const text = await desktop.x11('xdotool', 'getwindowname', dialog);
    assert.equal(text.trim(), 'Delete word?');
    await desktop.x11('xdotool', 'windowfocus', '--sync', dialog);
    await desktop.x11('xdotool', 'key', '--clearmodifiers', key);
    const [, answer] = await program.reports(2);
    assert.deepEqual(answer, { calls }, `after ${key}`);
    // The callback ran once, and nothing else follows.
    await quietWindow();
    assert.equal(program.allReports().length, 2);
    await program.stop();
  }
});

test('web links reach the default browser, whatever the letter case of the scheme; mail links do nothing', async (t) => {
  const desktop = await startDesktop(t);
  const opened = await desktop.installFakeBrowser();
  const program = desktop.launch({
    script: script(
      `await driver.openAddresses(report, ['  https://example.org/guide  ', 'HTTPS://example.org/UPPER', 'mailto:help@example.org', '/relative'])`,
    ),
  });
  assert.deepEqual(await program.reports(1), ['opened']);
  await waitFor(async () => (await opened()).length >= 2, {
    what: 'two addresses in the fake browser',
  });
  // Give a wrongly opened mail or relative link the time to show up too.
  await quietWindow();
  // The scheme is written in lower case for the shell; the address is the same.
  assert.deepEqual((await opened()).sort(), ['https://example.org/UPPER', 'https://example.org/guide']);
  await program.stop();
});
