// The transparent capture panel repaints whole: after an analysis was shown and saved,
// going back to the words shows exactly what the freshly opened panel showed for the
// same words, with nothing of the result view left on the screen.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import {
  PANEL_STATE_SCRIPT,
  afterwards,
  bringUpPanel,
  clickAt,
  panelState,
} from './capture-panel-driver.mjs';
import { panelPicture, waitForShownPanel } from './capture-support.mjs';
import { buildDir, differingPixels, settledPicture, startDesktop } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';

const run = promisify(execFile);
const PASSAGE = 'Winning took a persistent effort.';
const screenshots = path.join(buildDir, 'results', 'screenshots');

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-panel-repaint-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function pictureSize(file) {
  const { stdout } = await run('identify', ['-format', '%w %h', file]);
  const [width, height] = stdout.trim().split(' ').map(Number);
  return { width, height };
}

test(
  'going back from a saved analysis shows the words exactly as they were before it',
  { timeout: 180000 },
  async (t) => {
    const { tokens } = await createOnboardedLearner(service.url, 'grace', 'correct horse battery');
    const desktop = await startDesktop(t);
    // A desktop that asks for reduced motion: the panel's pulses stand still, so
    // that two pictures of the same view agree pixel for pixel.
    await mkdir(path.join(desktop.env.XDG_CONFIG_HOME, 'gtk-3.0'), { recursive: true });
    await writeFile(
      path.join(desktop.env.XDG_CONFIG_HOME, 'gtk-3.0', 'settings.ini'),
      '[Settings]\ngtk-enable-animations=false\n',
    );
    const program = desktop.launch({
      startScript: signedInStartScript(service.url, tokens),
      script: PANEL_STATE_SCRIPT,
    });
    await panelState(program, () => true, "the panel's page");
    await mkdir(screenshots, { recursive: true });

    // The freshly opened panel with its word picked: what going back must show again.
    const opened = await bringUpPanel(desktop, program, PASSAGE);
    const picked = await afterwards(
      program,
      () => clickAt(desktop, opened.words.find((w) => w.text === 'effort').at),
      (s) => s.footer === '1 / 3',
      '"effort" picked',
    );
    const fresh = await settledPicture(
      (file) => panelPicture(desktop, file),
      path.join(screenshots, 'panel-words-fresh.png'),
    );
    const freshSize = await pictureSize(fresh);

    const analysed = await afterwards(
      program,
      () => clickAt(desktop, picked.action.at),
      (s) => s.mode === 'result' && s.word === 'effort' && s.save?.ready,
      'the analysis',
    );
    const saved = await afterwards(
      program,
      () => clickAt(desktop, analysed.save.at),
      (s) => s.save?.text.includes('SAVED TO KORVEL'),
      'the word saved',
    );
    // The saved result keeps a small animation going: a plain picture, for the record.
    await panelPicture(desktop, path.join(screenshots, 'panel-result-saved.png'));
    await afterwards(
      program,
      () => clickAt(desktop, saved.action.at),
      (s) => s.mode === 'capture' && s.footer === '1 / 3',
      'the words again',
    );
    const back = await settledPicture(
      (file) => panelPicture(desktop, file),
      path.join(screenshots, 'panel-words-after-back.png'),
    );

    // The page is as tall as before; the window may have kept the result's height,
    // and what lies below the page must be left transparent (black on this screen
    // without a compositor), never the result's old pixels. The panel's rounded
    // bottom corners meet the window's edge only in the fresh picture: the rows
    // they take are left out of the comparison.
    const corners = 16;
    const compared = `${freshSize.width}x${freshSize.height - corners}+0+0`;
    const top = path.join(screenshots, 'panel-words-after-back-top.png');
    const freshTop = path.join(screenshots, 'panel-words-fresh-top.png');
    await run('convert', [back, '-crop', compared, '+repage', top]);
    await run('convert', [fresh, '-crop', compared, '+repage', freshTop]);
    // Painted with the CPU (a desktop without a GPU), the anti-aliased edge of the rounded
    // corners may come out a level or two apart when the page is painted again in a taller
    // window; a result view left behind differs by far more than that.
    const differing = await differingPixels(
      freshTop,
      top,
      path.join(screenshots, 'panel-words-difference.png'),
      2,
    );
    assert.equal(differing, 0, 'pixels that differ from the freshly opened panel');
    // Below the page: its few rows of hard shadow, then nothing.
    const shadow = 4;
    const below = freshSize.height + shadow;
    const backSize = await pictureSize(back);
    if (backSize.height > below) {
      const { stdout } = await run('convert', [
        back,
        '-crop',
        `${backSize.width}x${backSize.height - below}+0+${below}`,
        '+repage',
        '-format',
        '%[fx:maxima]',
        'info:',
      ]);
      assert.equal(Number(stdout), 0, 'the window below the page shows nothing');
    }
  },
);
