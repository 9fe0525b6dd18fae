// Idle CPU of the program on its two first screens, on both desktops: the sign-in screen
// (signed out, no service) and the home tab (a learner of a local service started here, signed
// in through the desktop tests' start script, so the test build; the guided tour turned off). Each start gets its own
// private screen, bus and home folder and what a desktop gives a program; CPU is read from 15
// to 45 s after exec, in % of one core, in all and by process and thread.
//
//   node bench/startup/idle.mjs [runs] [PROGRAM...]
// PROGRAMs are test builds (default: the one of KORVEL_BUILD_DIR); they take turns within each
// run. KORVEL_BENCH_DESKTOPS=plain or =composited measures on that desktop only.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { executable, startDesktop, stopProgram } from '../../e2e/desktop/harness.mjs';
import { signedInStartScript } from '../../e2e/desktop/signed-in-pages.mjs';
import { startLocalService } from '../../e2e/support/local-service.mjs';
import { createOnboardedLearner } from '../../e2e/support/onboarded-learner.mjs';
import { busiestThreads, cpuBetween, groupTicks } from './process-cpu.mjs';

const [runsText = '3', ...programArgs] = process.argv.slice(2);
const runs = Number(runsText);
const programs = programArgs.length ? programArgs.map((file) => path.resolve(file)) : [executable];
const IDLE_FROM_MS = 15_000;
const IDLE_TO_MS = 45_000;
const DESKTOPS = ['plain', 'composited'].filter((name) =>
  [undefined, '', name].includes(process.env.KORVEL_BENCH_DESKTOPS),
);

/** Resolves at `ms` after `t0` (a moment to read at, not a wait for a condition). */
const at = (t0, ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, t0 + ms - Date.now())));

// Reports the main window's path and first heading once the launch splash has gone.
const WHERE_SCRIPT = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  while (document.querySelector('[data-launch-splash]') || !document.querySelector('h1, h2'))
    await new Promise((resolve) => setTimeout(resolve, 100));
  report({ path: location.pathname, heading: document.querySelector('h1, h2').textContent });
`;

async function idleOnce(program, desktopName, startScript) {
  const cleanups = [];
  const desktop = await startDesktop(
    { after: (fn) => cleanups.push(fn) },
    { compositor: desktopName === 'composited' },
  );
  try {
    const t0 = Date.now();
    const run = desktop.launch({
      program,
      startScript,
      script: WHERE_SCRIPT,
      extraEnv: { WEBKIT_DISABLE_DMABUF_RENDERER: undefined },
    });
    await at(t0, IDLE_FROM_MS);
    const before = await groupTicks(run.pid);
    await at(t0, IDLE_TO_MS);
    const after = await groupTicks(run.pid);
    const [where] = await run.reports(1, { timeout: 1000 }).catch(() => [{ path: '(no screen yet)' }]);
    return { ...cpuBetween(before, after, (IDLE_TO_MS - IDLE_FROM_MS) / 1000), where };
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

const dataDir = await mkdtemp(path.join(os.tmpdir(), 'korvel-bench-idle-'));
const service = await startLocalService({ dataDir });
try {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  // A learner who has been through the guided tour: its pulsing ring moves for as long as it shows.
  await fetch(`${service.url}/v1/preferences`, {
    method: 'PATCH',
    headers: { Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ helpGuideEnabled: false }),
  });
  const screens = [
    ['sign-in', ''],
    ['home', signedInStartScript(service.url, tokens)],
  ];
  console.log(
    `load before: ${os
      .loadavg()
      .map((v) => v.toFixed(2))
      .join(' ')}`,
  );
  const results = new Map();
  for (let n = 1; n <= runs; n += 1) {
    for (const desktopName of DESKTOPS) {
      for (const [screen, startScript] of screens) {
        for (const program of programs) {
          const key = `${desktopName} ${screen} ${program}`;
          const result = await idleOnce(program, desktopName, startScript);
          console.log(
            `${key} ${n}: ${result.cpu.toFixed(2)} % (${result.where.path} "${result.where.heading ?? ''}")`,
          );
          results.set(key, [...(results.get(key) ?? []), result]);
        }
      }
    }
  }
  console.log('');
  for (const [key, measured] of results) {
    const values = measured.map((r) => r.cpu).sort((a, b) => a - b);
    console.log(
      `${key}: median ${values[Math.floor(values.length / 2)].toFixed(2)} % (${values.map((v) => v.toFixed(2)).join(', ')})`,
    );
    console.log(`  by process / thread: ${busiestThreads(measured)}`);
  }
  console.log(
    `load after: ${os
      .loadavg()
      .map((v) => v.toFixed(2))
      .join(' ')}`,
  );
} finally {
  await service.stop();
  await rm(dataDir, { recursive: true, force: true });
}
