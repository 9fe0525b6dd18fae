// The capture panel shown again: its page emptied itself while the panel was hidden, but a
// hidden view paints nothing, so what it last painted (the previous capture) is still in the
// window. Until the page has drawn again the panel must not show it, with or without a
// desktop compositor. The page here is held up as it becomes visible, until the test has
// photographed the panel, so that the moment before its next frame lasts as long as needed.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { once } from 'node:events';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import {
  PANEL_STATE_SCRIPT,
  afterwards,
  bringUpPanel,
  clickAt,
  panelState,
} from './capture-panel-driver.mjs';
import { PANEL_PLACE, copyText, pressKeys, waitForShownPanel } from './capture-support.mjs';
import { buildDir, differingPixels, startDesktop, waitFor } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';
import { startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

const screenshots = path.join(buildDir, 'results', 'panel-reshow');

/**
 * A hold on the panel's page: from its second showing on, the page waits in a synchronous
 * request as it becomes visible, and so draws nothing, until the test calls `release()`.
 * `isHeld()` tells whether the page waits.
 */
async function startPageHold() {
  let answer = null;
  const server = http.createServer((request, response) => {
    response.setHeader('Access-Control-Allow-Origin', '*');
    answer = () => response.end('released');
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const url = `http://127.0.0.1:${server.address().port}/hold`;
  return {
    isHeld: () => answer !== null,
    startScript: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label === 'capture') {
        let showings = 0;
        document.addEventListener('visibilitychange', () => {
          if (document.visibilityState !== 'visible' || ++showings !== 2) return;
          const request = new XMLHttpRequest();
          request.open('GET', ${JSON.stringify(url)}, false);
          request.send();
        });
      }
    `,
    release: () => answer?.(),
    close() {
      answer?.();
      server.closeAllConnections();
      server.close();
    },
  };
}

const run = promisify(execFile);

/** How many pixels of `file` are light (letters on the dark panel). */
async function brightPixels(file) {
  const { stdout } = await run('convert', [
    file,
    '-colorspace',
    'gray',
    '-threshold',
    '50%',
    '-format',
    '%[fx:w*h*mean]',
    'info:',
  ]);
  return Math.round(Number(stdout));
}

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-panel-reshow-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

for (const compositor of [false, true]) {
  test(
    `the panel shown again never shows the previous capture${compositor ? ' (with a compositor)' : ''}`,
    { timeout: 180000 },
    async (t) => {
      const name = `grace${compositor ? 'c' : ''}`;
      const { tokens } = await createOnboardedLearner(service.url, name, 'correct horse battery');
      const desktop = await startDesktop(t, { compositor });
      const hold = await startPageHold();
      t.after(() => hold.close());
      const program = desktop.launch({
        startScript: signedInStartScript(service.url, tokens) + hold.startScript,
        script: PANEL_STATE_SCRIPT,
      });
      await panelState(program, () => true, "the panel's page");
      await mkdir(screenshots, { recursive: true });
      const suffix = compositor ? '-composited' : '';

      // What lies where the panel opens (PANEL_PLACE), before it first shows.
      const [placeX, placeY] = PANEL_PLACE.split('+').slice(1).map(Number);
      const behindAll = path.join(screenshots, `behind-all${suffix}.png`);
      await desktop.x11('import', '-window', 'root', '-crop', PANEL_PLACE, '+repage', behindAll);
      const first = await bringUpPanel(desktop, program, 'Winning took a persistent effort.');
      const place = await waitForShownPanel(desktop.env);
      const crop = `${place.width}x${place.height}+${place.x}+${place.y}`;
      const picture = async (file) => {
        await desktop.x11('import', '-window', 'root', '-crop', crop, '+repage', file);
        return file;
      };
      const behind = path.join(screenshots, `behind${suffix}.png`);
      await run('convert', [
        behindAll,
        '-crop',
        `${place.width}x${place.height}+${place.x - placeX}+${place.y - placeY}`,
        '+repage',
        behind,
      ]);
      await desktop.x11('xdotool', 'mousemove', '0', '0');
      // The passage drawn: the panel no longer what lay behind it, with its light letters.
      const previous = path.join(screenshots, `previous${suffix}.png`);
      const letters = await waitFor(
        async () => {
          await picture(previous);
          const bright = await brightPixels(previous);
          const changed = await differingPixels(behind, previous, path.join(screenshots, 'ignored.png'), 2);
          return bright > 1000 && changed > (place.width * place.height) / 2 && bright;
        },
        { what: 'the passage drawn in the panel' },
      );

      // Hidden and emptied after the click: the page reported such a state before it first
      // showed too, so only the reports from the click on count.
      await afterwards(
        program,
        () => clickAt(desktop, first.close),
        (s) => s.visible === 'hidden' && !s.text,
        'the panel hidden and emptied',
      );

      await copyText(desktop.env, 'Fernweh');
      await pressKeys(desktop.env, 'ctrl+shift+v');
      await waitFor(hold.isHeld, { what: 'the page held up as the panel shows again' });
      await waitForShownPanel(desktop.env);
      const reshown = await picture(path.join(screenshots, `reshown${suffix}.png`));
      hold.release();
      const differing = await differingPixels(
        previous,
        reshown,
        path.join(screenshots, `reshown-difference${suffix}.png`),
        2,
      );
      assert.ok(differing > letters / 2, `only ${differing} pixels differ from the previous capture`);
      // Once the page has drawn, the new capture shows.
      await panelState(program, (s) => s.text === 'Fernweh' && s.words.length > 0, 'the new capture');
    },
  );
}
