// Copies a sentence and presses the capture shortcut `runs` times (xclip, xdotool) and
// measures, in the panel's page, the time from the `clipboard-capture` event to the words of
// the capture view on screen: once signed out, once signed in as an onboarded learner of a
// local service (each new text then also re-reads the session and refetches the learner's
// data). The first capture is shown apart: it is the view's first rendering (its code is
// fetched when the panel page starts). Prints the first, the median and the worst of the rest.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import {
  copyText,
  pressKeys,
  sleep,
} from "../../e2e/desktop/capture-support.mjs";
import { panelWordsScript } from "../../e2e/desktop/capture-view-script.mjs";
import { startDesktop } from "../../e2e/desktop/harness.mjs";
import { signedInStartScript } from "../../e2e/desktop/signed-in-pages.mjs";
import { startLocalService } from "../../e2e/support/local-service.mjs";
import { createOnboardedLearner } from "../../e2e/support/onboarded-learner.mjs";

const runs = Number(process.argv[2] ?? 20);

async function measure(label, startScript) {
  const cleanups = [];
  const desktop = await startDesktop({ after: (fn) => cleanups.push(fn) });
  try {
    const program = desktop.launch({
      script: panelWordsScript({ dismiss: true }),
      startScript,
    });
    await program.reports(1, { timeout: 30000 });
    await sleep(1500);
    const times = [];
    for (let run = 0; run < runs; run += 1) {
      await copyText(
        desktop.env,
        `Capture number ${run} of the persistent effort.`,
      );
      await sleep(1200); // let the clipboard watcher take the copy first
      await pressKeys(desktop.env, "ctrl+shift+v");
      const reports = await program.reports(run + 2, { timeout: 30000 });
      times.push(reports[run + 1].millis);
      await sleep(300);
    }
    const [first, ...rest] = times;
    rest.sort((a, b) => a - b);
    const median = rest[Math.floor(rest.length / 2)] ?? first;
    const worst = rest[rest.length - 1] ?? first;
    console.log(
      `${label}: clipboard-capture to words shown over ${runs} captures: first ${first.toFixed(1)} ms ` +
        `(first showing of the view), then median ${median.toFixed(1)} ms, worst ${worst.toFixed(1)} ms`,
    );
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

await measure("signed out");

const dataDir = await mkdtemp(path.join(tmpdir(), "korvel-bench-service-"));
const service = await startLocalService({ dataDir });
try {
  const { tokens } = await createOnboardedLearner(
    service.url,
    "ada",
    "correct horse battery",
  );
  await measure("signed in", signedInStartScript(service.url, tokens));
} finally {
  await service.stop();
  await rm(dataDir, { recursive: true, force: true });
}
