// Idle CPU of the program on its two first screens, on both desktops: the sign-in screen
// (signed out, no service) and the home tab of learners of a local service started here (signed
// in through the desktop tests' start script, so the test build; the guided tour turned off):
// one without words today, whose today card types its motivations, and one who saved twelve
// words today, whose card lists them and stands still. Beside them the floor (floor.c) drawing
// what those screens move, alone: the sign-in screen's rolling word and hangman game, and the
// home tab's typewriter line, both at WebKit's defaults and painting directly as the program's
// main window does; and the floor standing still. Each start gets its own private
// screen, bus and home folder and what a desktop gives a program; the program runs on cores of
// its own (bench/support.mjs), the service, the X server and the compositor on the others. CPU
// is read from 15 to 45 s after exec, in % of one core: the program's processes, the X server
// and the compositor, in all and by process and thread.
//
//   node bench/startup/idle.mjs [runs] [PROGRAM...]
// PROGRAMs are test builds (default: the one of KORVEL_BUILD_DIR); they take turns within each
// run. KORVEL_BENCH_DESKTOPS=plain or =composited measures on that desktop only;
// KORVEL_BENCH_ONLY=TEXT only the starts whose name holds TEXT ("sign-in", "typ", "floor").
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { buildDir, executable, startDesktop } from '../../e2e/desktop/harness.mjs';
import { signedInStartScript } from '../../e2e/desktop/signed-in-pages.mjs';
import { signInLearner, startLocalService } from '../../e2e/support/local-service.mjs';
import { createOnboardedLearner } from '../../e2e/support/onboarded-learner.mjs';
import { createPracticeLearner, serviceCaller } from '../../e2e/support/practice-learner.mjs';
import {
  benchConditions,
  compileTool,
  keepOffProgramCores,
  pinProgram,
  programCoreTimes,
  smoke,
  spread,
  stolenSince,
} from '../support.mjs';
import { busiestThreads, cpuBetween, groupTicks, processTicks } from './process-cpu.mjs';
import { signInMotionPage } from './sign-in-motion.html.mjs';
import { typingLinePage } from './typing-line.html.mjs';

const [runsText = '3', ...programArgs] = process.argv.slice(2);
const runs = Number(runsText);
const programs = programArgs.length ? programArgs.map((file) => path.resolve(file)) : [executable];
// A smoke run reads 3 to 5 s after exec: it checks that the bench runs, not what it measures.
const IDLE_FROM_MS = smoke ? 3_000 : 15_000;
const IDLE_TO_MS = smoke ? 5_000 : 45_000;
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
    const run = desktop.launch({
      ...launch,
      under: pinProgram,
      extraEnv: { WEBKIT_DISABLE_DMABUF_RENDERER: undefined },
    });
    // The program's processes, then the X server's and the compositor's: drawing costs there too.
    const reading = async () =>
      new Map([...(await groupTicks(run.pid)), ...(await processTicks(desktop.serverPids))]);
    await at(t0, IDLE_FROM_MS);
    const before = await reading();
    const coreTimes = await programCoreTimes();
    await at(t0, IDLE_TO_MS);
    const after = await reading();
    const stolen = await stolenSince(coreTimes);
    const [where] = launch.script
      ? await run.reports(1, { timeout: 1000 }).catch(() => [{ path: '(no screen yet)' }])
      : [{ path: '(floor)' }];
    return { ...cpuBetween(before, after, (IDLE_TO_MS - IDLE_FROM_MS) / 1000), where, stolen };
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

keepOffProgramCores();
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
  const signInPage = path.join(dataDir, 'sign-in-motion.html');
  await writeFile(signInPage, signInMotionPage());
  // The floor, built beside the test build.
  const floor = await compileTool(
    path.join(import.meta.dirname, 'floor.c'),
    ['gtk+-3.0', 'webkit2gtk-4.1'],
    path.join(buildDir, 'bench-startup', 'floor'),
  );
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
    // At WebKit's defaults (it composites the page, with software GL on a machine without a GPU),
    // and painting directly as the program's main window does there.
    ...[
      ["floor moving the sign-in screen's word and game", [signInPage]],
      ["floor typing the home tab's line", [linePage]],
    ].flatMap(([name, args]) => [
      [name, { program: floor, args, startScript: async () => '' }],
      [
        `${name}, painting directly`,
        { program: floor, args: ['--paint-directly', ...args], startScript: async () => '' },
      ],
    ]),
    ['floor standing still', { program: floor, startScript: async () => '' }],
  ].filter(([name]) => name.includes(process.env.KORVEL_BENCH_ONLY ?? ''));
  console.log(`before: ${await benchConditions()}`);
  const results = new Map();
  for (let n = 1; n <= runs; n += 1) {
    for (const desktopName of DESKTOPS) {
      for (const [name, launch] of starts) {
        const key = `${desktopName} ${name}`;
        const result = await idleOnce(desktopName, { ...launch, startScript: await launch.startScript() });
        console.log(
          `${key} ${n}: ${result.cpu.toFixed(2)} % (${result.where.path} "${result.where.heading ?? ''}"; ` +
            `${result.stolen}; load ${os
              .loadavg()
              .map((v) => v.toFixed(2))
              .join(' ')})`,
        );
        results.set(key, [...(results.get(key) ?? []), result]);
      }
    }
  }
  console.log('');
  for (const [key, measured] of results) {
    console.log(
      `${key}: ${spread(
        measured.map((r) => r.cpu),
        { digits: 2, unit: ' %' },
      )}`,
    );
    console.log(`  by process / thread: ${busiestThreads(measured)}`);
  }
  console.log(`after: ${await benchConditions()}`);
} finally {
  await service.stop();
  await rm(dataDir, { recursive: true, force: true });
}
