// The capture panel shown again: its page emptied itself while the panel was hidden, but a
// hidden view paints nothing, so what it last painted (the previous capture) is still in the
// window. From the shortcut until the new capture is drawn, the panel must never show that,
// nor black where there is no compositor: it shows the ground of the learner's theme until the
// page has drawn. The page here is held up as it becomes visible, so that the moment before its
// next frame lasts long enough to be photographed. Leaves the pictures in the results folder.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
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
import { blackPixels, copyText, pressKeys, waitForShownPanel } from './capture-support.mjs';
import { buildDir, differingPixels, startDesktop, waitFor } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

const results = path.join(buildDir, 'results', 'panel-reshow');
const HELD_MS = 4000;

// From its second showing on, the panel's page is busy for HELD_MS as it becomes visible.
const HOLD_AT_SECOND_SHOWING = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label === 'capture') {
    let showings = 0;
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState !== 'visible' || ++showings < 2) return;
      const until = Date.now() + ${HELD_MS};
      while (Date.now() < until);
    });
  }
`;

const run = promisify(execFile);

/** What share of `file` is `color` (within a few per cent). */
async function share(file, color) {
  const { stdout } = await run('convert', [
    file,
    '-fuzz',
    '3%',
    '-fill',
    'white',
    '-opaque',
    color,
    '-fill',
    'black',
    '+opaque',
    'white',
    '-format',
    '%[fx:mean]',
    'info:',
  ]);
  return Number(stdout);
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

// The learners' palette is americana: its page ground is #1A1A1A when dark, #EDE6D2 when light.
const CASES = [
  { scheme: 'dark', compositor: true, ground: '#1A1A1A' },
  { scheme: 'light', compositor: true, ground: '#EDE6D2' },
  { scheme: 'light', compositor: false, ground: '#EDE6D2' },
];

for (const { scheme, compositor, ground } of CASES) {
  const name = `${scheme}${compositor ? '-composited' : ''}`;
  test(
    `the panel shown again never shows the previous capture (${scheme}, ${compositor ? 'with' : 'without'} a compositor)`,
    { timeout: 180000 },
    async (t) => {
      const { tokens } = await createOnboardedLearner(service.url, `grace-${name}`, 'correct horse battery');
      await callService(service.url, tokens, 'PATCH', '/v1/preferences', { themeMode: scheme });
      const desktop = await startDesktop(t, { compositor });
      const program = desktop.launch({
        startScript: signedInStartScript(service.url, tokens) + HOLD_AT_SECOND_SHOWING,
        script: PANEL_STATE_SCRIPT,
      });
      await panelState(program, () => true, "the panel's page");
      const pictures = path.join(results, name);
      await rm(pictures, { recursive: true, force: true });
      await mkdir(pictures, { recursive: true });
      let crop;
      const picture = async (file) => {
        await desktop.x11('import', '-window', 'root', '-crop', crop, '+repage', path.join(pictures, file));
        return path.join(pictures, file);
      };

      const first = await bringUpPanel(desktop, program, 'Winning took a persistent effort.');
      // The window fitted to the page (it follows the page's height a little later).
      const place = await waitFor(
        async () => {
          const shown = await waitForShownPanel(desktop.env);
          const { height } = await panelState(
            program,
            (s) => s.text === first.text && s.height,
            "the page's height",
          );
          return Math.abs(shown.height - (height + 2)) <= 8 && shown;
        },
        { what: "the panel's window fitted to its page" },
      );
      crop = `${place.width}x${place.height}+${place.x}+${place.y}`;
      // The band of the passage's words, where a stale frame would show them again.
      const rows = first.words.map((word) => word.at.y);
      const bandHeight = Math.max(...rows) - Math.min(...rows) + 30;
      const band = `${place.width}x${bandHeight}+0+${Math.min(...rows) - 15}`;
      const words = async (file) => {
        const cut = file.replace(/\.png$/, '.words.png');
        await run('convert', [file, '-crop', band, '+repage', cut]);
        return cut;
      };
      await desktop.x11('xdotool', 'mousemove', '0', '0');
      // The passage's words drawn on the learner's ground.
      const previous = await waitFor(
        async () => {
          const file = await picture('previous.png');
          const ofGround = await share(await words(file), ground);
          return ofGround > 0.5 && ofGround < 0.97 && file;
        },
        { what: `the passage drawn on ${ground}` },
      );
      const previousWords = await words(previous);
      const letters = Math.round((1 - (await share(previousWords, ground))) * place.width * bandHeight);

      await afterwards(
        program,
        () => clickAt(desktop, first.close),
        (s) => s.visible === 'hidden' && !s.text,
        'the panel hidden and emptied',
      );
      const hiddenBlack = await blackPixels(await picture('hidden.png'));

      await copyText(desktop.env, 'Fernweh');
      await pressKeys(desktop.env, 'ctrl+shift+v');
      const pressed = Date.now();
      const taken = [];
      const reshown = () =>
        program
          .allReports()
          .some(
            (entry) =>
              entry.window === 'capture' && entry.value?.text === 'Fernweh' && entry.value.words?.length,
          );
      // Every picture from the press until the new capture is drawn (its word on the ground).
      let drawn = false;
      while (!drawn && Date.now() - pressed < 60000) {
        const file = await picture(`reshown-${String(Date.now() - pressed).padStart(5, '0')}ms.png`);
        taken.push(file);
        drawn = reshown() && (1 - (await share(await words(file), ground))) * place.width * bandHeight > 100;
      }
      assert.ok(drawn, 'the new capture drawn in the panel');

      let grounds = 0;
      const shares = [];
      for (const file of taken) {
        const differing = await differingPixels(
          previousWords,
          await words(file),
          file.replace(/\.png$/, '.difference.png'),
          2,
        );
        assert.ok(
          differing > letters / 2,
          `${path.basename(file)}: the previous words (${differing} of ${letters} differ)`,
        );
        if (!compositor) {
          const black = await blackPixels(file);
          assert.ok(
            black <= hiddenBlack + 500,
            `${path.basename(file)}: ${black} black pixels, ${hiddenBlack} before`,
          );
        }
        const ofGround = await share(file, ground);
        shares.push(`${path.basename(file)} ${ofGround.toFixed(3)}`);
        if (ofGround > 0.95) grounds += 1;
      }
      // Each picture's share of the ground, so that a failure says what the panel showed instead.
      assert.ok(
        grounds > 0,
        `the panel showed its ground ${ground} while its page was held up (${shares.join(', ')})`,
      );
    },
  );
}
