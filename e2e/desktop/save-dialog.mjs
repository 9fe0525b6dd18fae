// GTK's save dialog as the desktop tests see it: the program's windows found by their role
// (GtkFileChooserDialog) and the window they belong to, answered by keyboard.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { waitFor } from './harness.mjs';

/** The program's visible windows with their role and the window they belong to. */
export async function windowsOf(desktop, program) {
  const ids = (
    await desktop.x11('xdotool', 'search', '--onlyvisible', '--pid', String(program.pid)).catch(() => '')
  )
    .split('\n')
    .filter(Boolean);
  const described = [];
  for (const id of ids) {
    const props = await desktop.x11('xprop', '-id', id, 'WM_WINDOW_ROLE', 'WM_TRANSIENT_FOR').catch(() => '');
    described.push({
      id,
      role: props.match(/WM_WINDOW_ROLE\(STRING\) = "([^"]*)"/)?.[1] ?? null,
      transientFor: props.match(/WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)/)?.[1] ?? null,
    });
  }
  return described;
}

/** The id of a save dialog that is not one of `seen`, once it shows; it joins `seen`. */
export async function saveDialog(desktop, program, seen = new Set()) {
  const id = await waitFor(
    async () =>
      (await windowsOf(desktop, program)).find((w) => w.role === 'GtkFileChooserDialog' && !seen.has(w.id))
        ?.id,
    { what: 'the save dialog' },
  );
  seen.add(id);
  return id;
}

/**
 * Focuses window `id` and presses the keys (xdotool's names) there, as the keyboard does: a key
 * that closes the dialog may take its window away before the key is let go, which a key sent to
 * the window itself would then fail on.
 */
export async function pressKeys(desktop, id, ...keys) {
  await desktop.x11('xdotool', 'windowfocus', '--sync', id);
  await desktop.x11('xdotool', 'key', ...keys);
}

/**
 * Gives the desktop a documents folder named in its user-folder settings ("Dokumente", as a
 * German desktop names it) and a folder to start the program from, as from a checkout, where
 * nothing may land. Gives both paths.
 */
export async function documentsAndStartFolders(desktop) {
  const documents = path.join(desktop.home, 'Dokumente');
  const started = path.join(desktop.home, 'checkout');
  await mkdir(documents);
  await mkdir(started);
  await mkdir(desktop.env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    path.join(desktop.env.XDG_CONFIG_HOME, 'user-dirs.dirs'),
    'XDG_DOCUMENTS_DIR="$HOME/Dokumente"\n',
  );
  return { documents, started };
}
