// The capture panel window: its size rules, and that losing it neither ends the
// program nor stops the next capture. Leaves a screenshot of the opened panel
// over the main window in the build's results folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import {
  buildDir,
  copyText,
  findCapturePanel,
  PANEL_PULSE_PIXELS,
  panelPicture,
  pressKeys,
  startCaptureDesktop,
  takenCapture,
  waitFor,
  waitForShownPanel,
} from './capture-support.mjs';
import { settledPicture } from './harness.mjs';

test('capture panel', { timeout: 300000 }, async (t) => {
  const { desktop, env, program, main, panel, page } = await startCaptureDesktop(t);

  async function openWith(text) {
    await copyText(env, text);
    await pressKeys(env, 'ctrl+shift+v');
    return waitForShownPanel(env, { at: [620, 86] });
  }

  await t.test(
    'opens over the main window, top middle of the screen, undecorated, transparent, above others, on every workspace',
    async () => {
      const shown = await openWith('Fernweh');
      // Opened 680 by 420; the capture view may already have fitted the height to its words.
      assert.deepEqual([shown.x, shown.y, shown.width], [620, 86, 680]);
      const hints = await desktop.x11('xprop', '-id', shown.id);
      assert.match(hints, /_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_ABOVE/);
      assert.match(hints, /_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_STICKY/);
      assert.match(hints, /_NET_WM_DESKTOP\(CARDINAL\) = 4294967295/);
      assert.match(hints, /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x0,/, 'no decorations');
      const [, minWidth, minHeight, maxWidth, maxHeight] = hints
        .match(/minimum size: (\d+) by (\d+)\s+program specified maximum size: (\d+) by (\d+)/)
        .map(Number);
      assert.deepEqual([minWidth, maxWidth], [680, 680], 'not resizable');
      assert.equal(minHeight, maxHeight, 'not resizable');
      assert.ok(minHeight >= 120 && minHeight <= 918, `height ${minHeight}`);
      assert.doesNotMatch(hints, /_NET_WM_STATE_SKIP_TASKBAR/);
      const info = await desktop.x11('xwininfo', '-id', shown.id);
      assert.match(info, /Depth: 32/, "a visual with alpha: the page paints the panel's own background");
      // A picture of the screen once the panel's page has painted. The panel's badge goes on
      // pulsing, and so does the main window's sign-in page behind it.
      const results = path.join(buildDir, 'results');
      await mkdir(results, { recursive: true });
      await settledPicture(
        (file) => panelPicture(desktop, file),
        path.join(results, 'capture-panel-alone.png'),
        {
          tolerance: PANEL_PULSE_PIXELS,
        },
      );
      await desktop.screenshot(path.join(results, 'capture-panel.png'));
    },
  );

  await t.test(
    'the capture view sets the height between 120 and 85 % of the monitor, the width stays 680',
    async () => {
      const cases = [
        [50, 120],
        [2000, 918],
        [500, 500],
        [300.5, 300],
        [420, 420],
      ];
      for (const [requested, height] of cases) {
        // The capture view fits the panel to its words whenever they change (a late font or
        // answer on a loaded machine), which can land between our request and the check: ask
        // again until our height holds.
        const resized = await waitFor(
          async () => {
            const found = await findCapturePanel(env);
            if (found && Math.abs(found.height - height) <= 1) return found;
            assert.equal(await panel.invoke('resize_capture_panel', { height: requested }), null);
            return null;
          },
          { what: `height ${height} for ${requested}` },
        );
        assert.equal(resized.width, 680, `width after ${requested}`);
      }
      assert.equal(
        await panel.invoke('set_panel_vibrancy', {
          enabled: true,
          dark: false,
        }),
        null,
      );
      assert.equal(await panel.invoke('hide_capture_panel'), true);
    },
  );

  await t.test(
    "a panel closed like the desktop's close button does is made again at the next capture; the program runs on",
    async () => {
      const closed = await findCapturePanel(env);
      await main.invoke('plugin:window|close', { label: 'capture' });
      await waitFor(async () => (await findCapturePanel(env)) === null, {
        what: 'the panel gone',
      });
      await assert.rejects(program.exited({ timeout: 500 }), /did not end/, 'the program is still running');

      const again = await openWith('wiederkommen');
      assert.notEqual(again.id, closed.id);
      assert.deepEqual([again.x, again.y], [620, 86]);
      const capture = await takenCapture(page('capture'));
      assert.deepEqual(capture, { text: 'wiederkommen', sourceUrl: null });
    },
  );
});
