// Idle CPU of the program on its two first screens, on both desktops: the sign-in screen
// (signed out, no service) and the home tab of learners of a local service started here (signed
// in through the desktop tests' start script, so the test build; the guided tour turned off):
// one without words today, whose today card types its motivations, and one who saved twelve
// words today, whose card lists them and stands still. Beside them the floor (floor.c) drawing
// the typewriter line alone: what the bare web view pays for the movement the home tab shows.
// Each start gets its own private screen, bus and home folder and what a desktop gives a
// program; CPU is read from 15 to 45 s after exec, in % of one core, in all and by process and
// thread.
//
//   node bench/startup/idle.mjs [runs] [PROGRAM...]
// PROGRAMs are test builds (default: the one of KORVEL_BUILD_DIR); they take turns within each
// run. KORVEL_BENCH_DESKTOPS=plain or =composited measures on that desktop only.
import { execFileSync } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { buildDir, executable, startDesktop } from '../../e2e/desktop/harness.mjs';
import { signedInStartScript } from '../../e2e/desktop/signed-in-pages.mjs';
import { signInLearner, startLocalService } from '../../e2e/support/local-service.mjs';
import { createOnboardedLearner } from '../../e2e/support/onboarded-learner.mjs';
import { createPracticeLearner, serviceCaller } from '../../e2e/support/practice-learner.mjs';
import { busiestThreads, cpuBetween, groupTicks } from './process-cpu.mjs';
import { typingLinePage } from './typing-line.html.mjs';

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

/** CPU of one start of `launch` (the harness's launch options) from 15 to 45 s after exec. */
async function idleOnce(desktopName, launch) {
  const cleanups = [];
  const desktop = await startDesktop(
    { after: (fn) => cleanups.push(fn) },
    { compositor: desktopName === 'composited' },
  );
  try {
    const t0 = Date.now();
    const run = desktop.launch({ ...launch, extraEnv: { WEBKIT_DISABLE_DMABUF_RENDERER: undefined } });
    await at(t0, IDLE_FROM_MS);
    const before = await groupTicks(run.pid);
    await at(t0, IDLE_TO_MS);
    const after = await groupTicks(run.pid);
    const [where] = launch.script
      ? await run.reports(1, { timeout: 1000 }).catch(() => [{ path: '(no screen yet)' }])
      : [{ path: '(floor)' }];
    return { ...cpuBetween(before, after, (IDLE_TO_MS - IDLE_FROM_MS) / 1000), where };
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

/** The floor (floor.c), built beside the test build when missing. */
function floorProgram() {
  const floor = path.join(buildDir, 'bench-startup', 'floor');
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', 'gtk+-3.0', 'webkit2gtk-4.1'], {
    encoding: 'utf8',
  });
  execFileSync('cc', [
    '-O2',
    '-o',
    floor,
    path.join(import.meta.dirname, 'floor.c'),
    ...flags.trim().split(/\s+/),
  ]);
  return floor;
}

const dataDir = await mkdtemp(path.join(os.tmpdir(), 'korvel-bench-idle-'));
const service = await startLocalService({ dataDir });
try {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  const call = serviceCaller(service.url, tokens);
  // A learner who has been through the guided tour: its pulsing ring moves for as long as it shows.
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  await createPracticeLearner(service.url, 'grace');
  const linePage = path.join(dataDir, 'typing-line.html');
  const phrases = (await call('GET', '/v1/motivations?locale=en')).map((line) => line.text);
  await writeFile(linePage, typingLinePage(phrases));
  await mkdir(path.join(buildDir, 'bench-startup'), { recursive: true });
  const floor = floorProgram();
  // Signed in afresh at each start: a run outlasts the tokens of the first sign-in.
  const signedIn = (name) => async () =>
    signedInStartScript(service.url, await signInLearner(service.url, name));
  const programScreens = [
    ['sign-in', async () => ''],
    ['home, no words today (typewriter)', signedIn('ada')],
    ['home, 12 words today', signedIn('grace')],
  ];
  const starts = [
    ...programScreens.flatMap(([screen, startScript]) =>
      programs.map((program) => [`${screen} ${program}`, { program, startScript, script: WHERE_SCRIPT }]),
    ),
    ["floor typing the home tab's line", { program: floor, args: [linePage], startScript: async () => '' }],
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
      for (const [name, launch] of starts) {
        const key = `${desktopName} ${name}`;
        const result = await idleOnce(desktopName, { ...launch, startScript: await launch.startScript() });
        console.log(
          `${key} ${n}: ${result.cpu.toFixed(2)} % (${result.where.path} "${result.where.heading ?? ''}")`,
        );
        results.set(key, [...(results.get(key) ?? []), result]);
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
