// Saving an export in the real program: `save_export_file` opens GTK's save dialog with the
// suggested name in the learner's documents folder (not the folder the program was started
// from); the test answers it by keyboard. A saved file holds the page's text byte for byte; a
// cancelled dialog answers false and writes nothing; an existing file is replaced only after the
// learner confirms.
import assert from 'node:assert/strict';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { startDesktop } from './harness.mjs';
import { pressKeys, saveDialog } from './save-dialog.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

// A text that a careless write would change: several scripts, CR and LF, no final line break.
const CONTENTS = 'Word,Definition\r\n"say ""hi""",שלום 😀\nlast line';

test('the save dialog writes the text and answers false when cancelled', async (t) => {
  await mkdir(screenshots, { recursive: true });
  const desktop = await startDesktop(t);
  // The desktop's documents folder, as its user-folder settings name it.
  const folder = path.join(desktop.home, 'Dokumente');
  await mkdir(folder);
  await mkdir(desktop.env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    path.join(desktop.env.XDG_CONFIG_HOME, 'user-dirs.dirs'),
    'XDG_DOCUMENTS_DIR="$HOME/Dokumente"\n',
  );
  // Started from a checkout: nothing may land there.
  const started = path.join(desktop.home, 'checkout');
  await mkdir(started);
  const program = desktop.launch({
    page: '__test__/probe.html',
    cwd: started,
    script: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      const save = () => outcome(hostBridge.core.invoke('save_export_file', { suggestedName: 'words.csv', contents: ${JSON.stringify(CONTENTS)} }));
      for (let round = 0; round < 2; round++) report(await save());`,
  });

  // 1. Saved under the suggested name, in the documents folder the dialog opens on.
  const seen = new Set();
  let dialog = await saveDialog(desktop, program, seen);
  await desktop.screenshot(path.join(screenshots, 'export-save-dialog.png'));
  await pressKeys(desktop, dialog, 'Return');
  assert.deepEqual((await program.reports(1))[0], { ok: true });
  assert.equal(await readFile(path.join(folder, 'words.csv'), 'utf8'), CONTENTS);

  // 2. Cancelled: false, nothing written.
  await writeFile(path.join(folder, 'words.csv'), 'kept');
  dialog = await saveDialog(desktop, program, seen);
  await pressKeys(desktop, dialog, 'Escape');
  assert.deepEqual((await program.reports(2))[1], { ok: false });
  assert.equal(await readFile(path.join(folder, 'words.csv'), 'utf8'), 'kept');

  // Nothing else was left in the folder (no temporary file of the atomic write), and nothing in
  // the folder the program was started from.
  assert.deepEqual(await readdir(folder), ['words.csv']);
  assert.deepEqual(await readdir(started), []);
});
