// Native message dialogs: a confirmation with the page's own button labels.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { startDesktop, waitFor } from './harness.mjs';

const resultsDir = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results');

test('a confirmation shows the page texts and answers with the button pressed', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    page: '__test__/probe.html',
    // Only the main window asks; the capture panel loads the program's page a few seconds in.
    script: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      report('asking');
      const options = { title: 'Delete words', okLabel: 'Delete', cancelLabel: 'Keep', kind: 'warning' };
      report(await hostBridge.dialog.ask('Delete 3 words?', options));
      report(await hostBridge.dialog.ask('Delete 3 words?', options));`,
  });
  await program.reports(1);
  const answer = async (key, count) => {
    const id = await waitFor(
      async () =>
        (
          await desktop.x11('xdotool', 'search', '--onlyvisible', '--name', '^Delete words$').catch(() => '')
        ).trim(),
      { what: 'the dialog' },
    );
    await desktop.x11('xdotool', 'windowfocus', '--sync', id.split('\n')[0]);
    if (count === 2) await desktop.screenshot(path.join(resultsDir, 'desktop-confirmation.png'));
    await desktop.x11('xdotool', 'key', key);
    return (await program.reports(count))[count - 1];
  };
  assert.equal(await answer('Return', 2), true);
  assert.equal(await answer('Escape', 3), false);
});
