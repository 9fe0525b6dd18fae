// The capture panel window: its size rules, and that losing it neither ends the
// program nor stops the next capture. Leaves a screenshot of the opened panel
// over the main window in the build's results folder.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import {
  buildDir,
  copyText,
  findCapturePanel,
  pressKeys,
  startDisplay,
  startProgram,
  startTrayWatcher,
  waitFor,
  waitForShownPanel,
} from './capture-support.mjs';

const run = promisify(execFile);

describe('capture panel', { timeout: 120000 }, () => {
  let display, watcher, program, panel;
  before(async () => {
    display = await startDisplay();
    watcher = await startTrayWatcher();
    program = await startProgram(display);
    await watcher.trayMenu();
    panel = program.page('capture');
    await waitFor('the capture panel page', () => panel.ready(), { timeout: 20000 });
  });
  after(async () => {
    await program?.stop();
    await watcher?.close();
    await display?.stop();
  });

  async function openWith(text) {
    await copyText(display.env, text);
    await pressKeys(display.env, 'ctrl+shift+v');
    return waitForShownPanel(display.env);
  }

  test('opens over the main window, top middle of the screen', async () => {
    const shown = await openWith('Fernweh');
    assert.deepEqual([shown.x, shown.y, shown.width, shown.height], [620, 86, 680, 420]);
    // Let the page paint, then keep a picture of the screen.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const results = path.join(buildDir, 'results');
    await mkdir(results, { recursive: true });
    await run('import', ['-window', 'root', path.join(results, 'capture-panel.png')], { env: display.env });
  });

  test('the capture view sets the height between 120 and 85 % of the monitor, the width stays 680', async () => {
    const cases = [
      [50, 120],
      [2000, 918],
      [500, 500],
      [300.5, 300],
      [420, 420],
    ];
    for (const [requested, height] of cases) {
      assert.equal(await panel.invoke('resize_capture_panel', { height: requested }), null);
      const resized = await waitFor(`height ${height} for ${requested}`, async () => {
        const found = await findCapturePanel(display.env);
        return found && Math.abs(found.height - height) <= 1 ? found : null;
      });
      assert.equal(resized.width, 680, `width after ${requested}`);
    }
    assert.equal(await panel.invoke('set_panel_vibrancy', { enabled: true, dark: false }), null);
    assert.equal(await panel.invoke('hide_capture_panel'), true);
  });

  test('a panel destroyed by the desktop is made again at the next capture; the program runs on', async () => {
    const before = await findCapturePanel(display.env);
    await run('xdotool', ['windowclose', before.id], { env: display.env });
    await waitFor('the panel gone', async () => (await findCapturePanel(display.env)) === null);
    assert.equal(program.process.exitCode, null, 'the program is still running');

    const again = await openWith('wiederkommen');
    assert.notEqual(again.id, before.id);
    assert.deepEqual([again.x, again.y], [620, 86]);
    const fresh = program.page('capture');
    await waitFor('the new panel page takes the capture', async () => {
      if (!fresh.ready()) return null;
      return fresh.invoke('take_pending_capture');
    }, { timeout: 20000 }).then((capture) => assert.deepEqual(capture, { text: 'wiederkommen', sourceUrl: null }));
  });
});
