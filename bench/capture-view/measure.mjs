// Copies a sentence and presses the capture shortcut (xclip, xdotool) and measures, in the
// panel's page, the time from the `clipboard-capture` event to the words of the capture view
// on screen; the panel is closed with its close button after each capture, so that each one
// shows it anew. Measured signed out and signed in as an onboarded learner of a local service
// (each new text then also re-reads the session and refetches the learner's data):
//   - the first capture after start-up, over `starts` fresh starts of the program;
//   - later captures, over `runs` captures after the first in one program.
//
//   node bench/capture-view/measure.mjs [runs] [starts]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { copyText, pressKeys } from '../../e2e/desktop/capture-support.mjs';
import { panelWordsScript } from '../../e2e/desktop/capture-view-script.mjs';
import { startDesktop } from '../../e2e/desktop/harness.mjs';
import { signedInStartScript } from '../../e2e/desktop/signed-in-pages.mjs';
import { startLocalService } from '../../e2e/support/local-service.mjs';
import { createOnboardedLearner } from '../../e2e/support/onboarded-learner.mjs';
import { benchConditions, keepOffProgramCores, pinProgram, spread } from '../support.mjs';

const runs = Number(process.argv[2] ?? 20);
const starts = Number(process.argv[3] ?? 8);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Starts the program on a private desktop, captures `count` times; gives the times in order.
async function captureTimes(count, startScript) {
  const cleanups = [];
  const desktop = await startDesktop({ after: (fn) => cleanups.push(fn) });
  try {
    const program = desktop.launch({
      script: panelWordsScript({ dismiss: true }),
      startScript,
      under: pinProgram,
    });
    await program.reports(1, { timeout: 30000 });
    await sleep(1500);
    const times = [];
    for (let run = 0; run < count; run += 1) {
      await copyText(desktop.env, `Capture number ${run} of the persistent effort.`);
      await sleep(1200); // let the clipboard watcher take the copy first
      await pressKeys(desktop.env, 'ctrl+shift+v');
      const reports = await program.reports(run + 2, { timeout: 30000 });
      times.push(reports[run + 1].millis);
      await sleep(300);
    }
    return times;
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

async function measure(label, startScript) {
  const firsts = [];
  for (let start = 0; start < starts; start += 1) firsts.push(...(await captureTimes(1, startScript)));
  const later = (await captureTimes(runs + 1, startScript)).slice(1);
  console.log(`${label}: clipboard-capture to words shown (${await benchConditions()})`);
  console.log(`  first capture after start-up, over ${starts} starts: ${spread(firsts, { unit: ' ms' })}`);
  console.log(`  later captures, over ${runs}: ${spread(later, { unit: ' ms' })}`);
}

// The service and the X server stay off the program's cores.
keepOffProgramCores();
await measure('signed out');

const dataDir = await mkdtemp(path.join(tmpdir(), 'korvel-bench-service-'));
const service = await startLocalService({ dataDir });
try {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  await measure('signed in', signedInStartScript(service.url, tokens));
} finally {
  await service.stop();
  await rm(dataDir, { recursive: true, force: true });
}
