// Saving an export in the real program: `save_export_file` opens GTK's save dialog with the
// suggested name in the learner's documents folder (not the folder the program was started
// from); the test answers it by keyboard. A saved file holds the page's text byte for byte; a
// cancelled dialog answers false and writes nothing; an existing file is replaced only after the
// learner confirms. Printing to a file writes it to the documents folder too, named after what is
// printed (the page's title while it prints). Leaves pictures of both dialogs.
import assert from 'node:assert/strict';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { startDesktop, waitFor } from './harness.mjs';
import { documentsAndStartFolders, pressKeys, saveDialog } from './save-dialog.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

// A text that a careless write would change: several scripts, CR and LF, no final line break.
const CONTENTS = 'Word,Definition\r\n"say ""hi""",שלום 😀\nlast line';

/** The program started from a checkout on a desktop with a documents folder; `script` runs in its main window. */
async function startFromCheckout(t, script) {
  await mkdir(screenshots, { recursive: true });
  const desktop = await startDesktop(t);
  const { documents, started } = await documentsAndStartFolders(desktop);
  const program = desktop.launch({
    page: '__test__/probe.html',
    cwd: started,
    script: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      ${script}`,
  });
  return { desktop, program, folder: documents, started };
}

test('the save dialog writes the text and answers false when cancelled', async (t) => {
  const { desktop, program, folder, started } = await startFromCheckout(
    t,
    `const save = () => outcome(hostBridge.core.invoke('save_export_file', { suggestedName: 'words.csv', contents: ${JSON.stringify(CONTENTS)} }));
      for (let round = 0; round < 2; round++) report(await save());`,
  );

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

test('printing to a file writes it to the documents folder under the title of what is printed', async (t) => {
  const { desktop, program, folder, started } = await startFromCheckout(
    t,
    `document.title = 'Vocabulary Review';
      // As the program's own printing does: the title reaches the window with the page's next
      // rendering, so two frames pass before the print.
      for (let frame = 0; frame < 2; frame += 1) await new Promise((done) => requestAnimationFrame(done));
      report('printing');
      window.print();
      report('printed');`,
  );
  await program.reports(1);
  const dialog = await waitFor(
    async () =>
      (await desktop.x11('xdotool', 'search', '--onlyvisible', '--name', '^Print$').catch(() => '')).trim(),
    { what: 'the print dialog' },
  );
  const id = dialog.split('\n')[0];
  await desktop.x11('xdotool', 'windowfocus', '--sync', id);
  // This desktop has no printer: the learner picks "Print to File", the first row of the list
  // (which fills in a moment after the dialog shows); a double click on it prints.
  const onFileRow = (...clicks) =>
    desktop.x11('xdotool', 'mousemove', '--window', id, '80', '87', 'click', ...clicks, '1');
  await onFileRow();
  await desktop.screenshot(path.join(screenshots, 'print-dialog.png'));
  await waitFor(
    async () => {
      const shown = (
        await desktop.x11('xdotool', 'search', '--onlyvisible', '--name', '^Print$').catch(() => '')
      ).trim();
      if (!shown) return true;
      // The dialog may go between the two clicks, taking its window with it.
      await onFileRow('--repeat', '2').catch(() => null);
      return false;
    },
    { what: 'the print dialog to print' },
  );
  await program.reports(2);
  const printed = await waitFor(
    async () => (await readdir(folder)).find((name) => name === 'Vocabulary Review.pdf'),
    { what: 'the printed file in the documents folder' },
  );
  assert.equal(printed, 'Vocabulary Review.pdf');
  assert.deepEqual(await readdir(started), []);
});
