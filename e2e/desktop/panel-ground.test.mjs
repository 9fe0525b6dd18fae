// The capture panel as it opens: on a desktop without a compositor, where a window cannot be
// see-through, from the shortcut on and as it grows, the panel shows its ground or its page,
// never the black that a transparent window shows there; with a compositor it never shows the
// desktop through it. Leaves the pictures in the results folder.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { before, test } from 'node:test';
import { promisify } from 'node:util';
import {
  blackPixels,
  buildDir,
  copyText,
  pressKeys,
  startCaptureDesktop,
  waitFor,
  waitForShownPanel,
} from './capture-support.mjs';
import { repo, startDesktop, watchFirstLook } from './harness.mjs';

const run = promisify(execFile);
const results = path.join(buildDir, 'results', 'panel-ground');
// Where the panel opens on the 1920 by 1080 screen, at its first size.
const PANEL_PLACE = '680x420+620+86';
const GROWN_HEIGHT = 400;
const HELD_MS = 6000;

before(async () => {
  await rm(results, { recursive: true, force: true });
  await mkdir(results, { recursive: true });
});

/** A picture of `place` (WxH+X+Y) on the screen, named `name` in the results folder. */
async function picture(desktop, name, place) {
  const file = path.join(results, `${name}.png`);
  await desktop.x11('import', '-window', 'root', '-crop', place, '+repage', file);
  return file;
}

test('without a compositor the opening panel shows no black', { timeout: 180000 }, async (t) => {
  const { desktop, env } = await startCaptureDesktop(t);
  // The empty screen around the main window is black too: that much black is there before.
  const before = await blackPixels(await picture(desktop, 'before', PANEL_PLACE));

  await copyText(env, 'Fernweh');
  await pressKeys(env, 'ctrl+shift+v');
  const started = Date.now();
  const pictures = [];
  while (Date.now() - started < 4000) {
    pictures.push(
      await picture(desktop, `after-${String(Date.now() - started).padStart(4, '0')}ms`, PANEL_PLACE),
    );
  }
  for (const file of pictures) {
    const black = await blackPixels(file);
    assert.ok(black <= before + 500, `${path.basename(file)}: ${black} black pixels, ${before} before`);
  }
});
// The page asks for a taller panel and draws into it a frame or more later: meanwhile the view
// has nothing to show below its last frame. The page here is held up just after it asks, so
// that moment lasts long enough to be photographed.
test(
  'without a compositor the panel grown ahead of its page shows no black',
  { timeout: 180000 },
  async (t) => {
    const { desktop, env, panel } = await startCaptureDesktop(t);
    await copyText(env, 'Fernweh');
    await pressKeys(env, 'ctrl+shift+v');
    await waitFor(async () => (await waitForShownPanel(env)).height < GROWN_HEIGHT / 2, {
      what: 'the panel fitted to its page',
    });
    // Two frames on, the page has drawn into the fitted panel and the panel's cover is lifted.
    const held = panel.invoke('page-eval', {
      expression: `new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))).then(() => {
      hostBridge.core.invoke('resize_capture_panel', { height: ${GROWN_HEIGHT} });
      const until = Date.now() + ${HELD_MS};
      while (Date.now() < until);
    })`,
    });
    const grown = await waitFor(
      async () => {
        const shown = await waitForShownPanel(env);
        return shown.height > GROWN_HEIGHT - 20 && shown;
      },
      { what: 'the panel grown' },
    );
    const place = `${grown.width}x${grown.height}+${grown.x}+${grown.y}`;
    const started = Date.now();
    const pictures = [];
    do {
      pictures.push(
        await picture(desktop, `grown-${String(Date.now() - started).padStart(4, '0')}ms`, place),
      );
    } while (Date.now() - started < 1500);
    await held;
    for (const file of pictures) {
      const black = await blackPixels(file);
      assert.ok(black <= 500, `${path.basename(file)}: ${black} black pixels`);
    }
  },
);

// With a compositor the panel's transparent window shows the desktop wherever it shows nothing,
// and a view shows nothing at a size it has no frame of yet: at its showing, and after the page
// has fitted it to its words, a frame or more later. From the first picture of the panel (its
// ground) on, the window must never be all see-through. A watcher reads the window's own pixels
// at each change of them and every 10 ms besides, from the panel's map until 4 s after its page
// has drawn (on a loaded machine the page may draw seconds after the map).
test(
  'with a compositor the opening panel never shows the desktop through it',
  { timeout: 180000 },
  async (t) => {
    const watcher = path.join(results, 'window-watch');
    await run('sh', [
      '-c',
      `cc -O2 -o "${watcher}" "${path.join(repo, 'bench/startup/window-watch.c')}" $(pkg-config --cflags --libs x11 xdamage)`,
    ]);
    const { env } = await startCaptureDesktop(t, { compositor: true });
    const shots = path.join(results, 'composited');
    await mkdir(shots, { recursive: true });
    // It watches the first window mapped after it started: the panel.
    const looks = spawn(watcher, [shots, '4000'], { env, stdio: ['ignore', 'pipe', 'inherit'] });
    t.after(() => looks.kill());
    const lines = [];
    const ended = new Promise((resolve) => looks.on('exit', resolve));
    await new Promise((ready) =>
      createInterface({ input: looks.stdout }).on('line', (line) => {
        lines.push(line);
        if (line === 'ready') ready();
      }),
    );
    await copyText(env, 'Fernweh');
    await pressKeys(env, 'ctrl+shift+v');
    await ended;
    assert.equal(lines.at(-1), 'watched', lines.join(', '));
    assert.ok(
      lines.some((line) => line.startsWith('painted ')),
      `the page drawn: ${lines.join(', ')}`,
    );
    // What the window holds before its first drawing is undefined; from the ground on it is seen.
    const seen = lines.filter((line) => line.startsWith('look ')).map((line) => line.split(' ')[2]);
    const grounded = seen.indexOf('colour');
    assert.ok(grounded >= 0, `the ground shown: ${seen.join(', ')}`);
    assert.ok(
      !seen.slice(grounded).includes('transparent'),
      `never see-through after the ground: ${seen.join(', ')}`,
    );
  },
);

// The panel made at a capture that comes before its page has started: until its page names its
// ground, it shows the ground the main window's page named (the learner's theme), not the
// default dark one. Without a compositor that ground is the window's own colour at its map.
test("the first opening of the panel shows the learner's light ground", { timeout: 180000 }, async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    startScript: "localStorage.setItem('korvel.theme.mode', 'light');",
    // The main window's page has started: its root shell has named its ground (the host hears the
    // name before this report, which the page sends after it).
    script: `if (hostBridge.webviewWindow.getCurrentWebviewWindow().label === 'main') {
      while (!document.querySelector('[data-page-container]') || !document.querySelector('meta[name="theme-color"]')?.content)
        await new Promise((drawn) => setTimeout(drawn, 20));
      report(document.documentElement.classList.contains('dark'));
    }`,
  });
  assert.equal((await program.reports(1))[0], false);
  const firstLook = await watchFirstLook(t, desktop);
  await copyText(desktop.env, 'Fernweh');
  await pressKeys(desktop.env, 'ctrl+shift+v');
  assert.equal((await firstLook()).firstLook.centre, 'ede6d2');
});
