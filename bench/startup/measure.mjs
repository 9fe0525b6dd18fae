// Start-up and footprint of the program against the floor of its stack (bench/startup/floor.c:
// one GTK window with one WebKit view loading a one-line page, at WebKit's defaults). The two
// are started in turn, floor first, each on a fresh private screen, session bus and home
// folder, with the same environment (what a desktop gives a program, nothing more); every turn
// does so on both desktops, Xvfb alone and Xvfb with a compositor (xcompmgr). The first turn is
// a warm-up. For every start:
//   - mapped: exec to the first top-level window mapped;
//   - colour: exec to the first look whose inside shows a colour (neither all black nor all
//     transparent);
//   - black and transparent looks: how many times the watcher saw the window's inside all black,
//     or all transparent (the desktop showing through), from the map to the first painted
//     frame, and for how long in all (ms);
//   - painted: exec to the first frame whose inside shows more than one colour (the page drew);
//   - PSS and anonymous PSS of all the program's processes (its WebKit processes included)
//     10 s after exec, from /proc/PID/smaps_rollup;
//   - idle CPU from 15 to 45 s after exec, in % of one core, also by process and thread
//     (/proc/PID/task/*/stat), summed over the runs and printed per desktop.
// Then the medians and the ratios program / floor (of the medians, and the median of the
// ratios pair by pair), per desktop.
//
//   node bench/startup/measure.mjs FLOOR PROGRAM WATCHER [runs]
// With KORVEL_BENCH_SHOTS=FOLDER, each start also saves what the screen showed in the window's
// place at the first look after its map, at each change of look and at its first painted frame
// (FOLDER/<desktop>-<program>-<run>/*.ppm); saving takes time, so figures of such a run are
// not for comparing.
// With KORVEL_BENCH_ALSO=PROGRAM[:PROGRAM...], other builds of the program (for example main's,
// for a before/after) are started in the same turn after the first, and compared with the
// floor the same way. With KORVEL_BENCH_QUICK=1, each start ends at its first painted frame: only the
// times and looks are measured (memory and idle CPU print as NaN). KORVEL_BENCH_DESKTOPS=plain
// or =composited measures on that desktop only.
import { spawn } from 'node:child_process';
import { mkdir, readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { startDesktop, stopProgram, waitFor } from '../../e2e/desktop/harness.mjs';
import { busiestThreads, cpuBetween, groupPids, groupTicks } from './process-cpu.mjs';

const [floorPath, programPath, watcherPath] = process.argv.slice(2, 5).map((file) => path.resolve(file));
const runsText = process.argv[5] ?? '5';
const runs = Number(runsText);
const MEMORY_AT_MS = 10_000;
const IDLE_FROM_MS = 15_000;
const IDLE_TO_MS = 45_000;
const shots = process.env.KORVEL_BENCH_SHOTS;
const alsoPaths = (process.env.KORVEL_BENCH_ALSO ?? '')
  .split(':')
  .filter(Boolean)
  .map((file) => path.resolve(file));
const quick = process.env.KORVEL_BENCH_QUICK === '1';
const DESKTOPS = [
  ['plain', { compositor: false }],
  ['composited', { compositor: true }],
].filter(([name]) => [undefined, '', name].includes(process.env.KORVEL_BENCH_DESKTOPS));

const nowNs = () => process.hrtime.bigint();
const msBetween = (from, to) => Number(to - from) / 1e6;

/** Resolves at `ms` after the start `t0` (a moment to read at, not a wait for a condition). */
function until(t0, ms) {
  const left = ms - msBetween(t0, nowNs());
  return new Promise((resolve) => setTimeout(resolve, Math.max(0, left)));
}

/** PSS and anonymous PSS in MB, summed over the group. */
async function groupMemory(group) {
  let pss = 0;
  let anon = 0;
  for (const pid of await groupPids(group)) {
    const text = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8').catch(() => '');
    pss += Number(text.match(/^Pss:\s+(\d+)/m)?.[1] ?? 0);
    anon += Number(text.match(/^Pss_Anon:\s+(\d+)/m)?.[1] ?? 0);
  }
  return { pss: pss / 1024, anon: anon / 1024 };
}

function startWatcher(env, folder) {
  const watcher = spawn(watcherPath, folder ? [folder] : [], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  const moments = {};
  watcher.on('error', (error) => (moments.failed = error));
  let rest = '';
  watcher.stdout.setEncoding('utf8');
  watcher.stdout.on('data', (chunk) => {
    rest += chunk;
    const lines = rest.split('\n');
    rest = lines.pop();
    for (const line of lines) {
      const [what, at, ...counts] = line.split(' ');
      if (what === 'look') continue;
      moments[what] = at === undefined ? true : BigInt(at);
      if (what === 'painted')
        [moments.black, moments.transparent, moments.blackMs, moments.transparentMs] = counts.map(Number);
    }
  });
  return { watcher, moments };
}

async function measureOnce(command, desktopOptions, shotsFolder) {
  if (shotsFolder) await mkdir(shotsFolder, { recursive: true });
  const cleanups = [];
  const desktop = await startDesktop({ after: (fn) => cleanups.push(fn) }, desktopOptions);
  // What a desktop gives a program: no renderer settings of the tests'.
  const env = { ...desktop.env };
  delete env.WEBKIT_DISABLE_DMABUF_RENDERER;
  const { watcher, moments } = startWatcher(env, shotsFolder);
  let program;
  try {
    await waitFor(() => moments.ready || moments.failed, { what: 'the window watcher' });
    if (moments.failed) throw moments.failed;
    const t0 = nowNs();
    program = spawn(command, [], { env, cwd: desktop.home, stdio: 'ignore', detached: true });
    program.on('error', (error) => (moments.failed = error));
    await waitFor(() => moments.painted || moments.timeout || moments.failed, {
      what: 'the first painted frame',
    });
    if (moments.failed) throw moments.failed;
    const times = {
      mapped: moments.mapped ? msBetween(t0, moments.mapped) : NaN,
      colour: moments.colour ? msBetween(t0, moments.colour) : NaN,
      black: moments.black ?? NaN,
      blackMs: moments.blackMs ?? NaN,
      transparent: moments.transparent ?? NaN,
      transparentMs: moments.transparentMs ?? NaN,
      painted: moments.painted ? msBetween(t0, moments.painted) : NaN,
    };
    if (quick) return { ...times, pss: NaN, anon: NaN, cpu: NaN, threads: new Map() };
    await until(t0, MEMORY_AT_MS);
    const memory = await groupMemory(program.pid);
    await until(t0, IDLE_FROM_MS);
    const before = await groupTicks(program.pid);
    await until(t0, IDLE_TO_MS);
    const after = await groupTicks(program.pid);
    const { cpu, threads } = cpuBetween(before, after, (IDLE_TO_MS - IDLE_FROM_MS) / 1000);
    return { ...times, pss: memory.pss, anon: memory.anon, cpu, threads };
  } finally {
    if (program?.pid) await stopProgram(program);
    if (watcher.exitCode === null) watcher.kill('SIGTERM');
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

const median = (values) => {
  const sorted = values.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const FIGURES = [
  ['mapped', 'exec→mapped ms', 0],
  ['colour', 'exec→colour ms', 0],
  ['black', 'black looks', 0],
  ['blackMs', 'black ms', 0],
  ['transparent', 'transp. looks', 0],
  ['transparentMs', 'transp. ms', 0],
  ['painted', 'exec→painted ms', 0],
  ['pss', 'PSS MB', 1],
  ['anon', 'anon PSS MB', 1],
  ['cpu', 'idle CPU %', 2],
];

const row = (label, values) =>
  label.padEnd(24) + FIGURES.map(([key, , digits]) => values[key].toFixed(digits).padStart(16)).join('');

console.log(`machine: ${os.cpus().length} cores, ${os.cpus()[0]?.model ?? ''}`);
console.log(
  `load before: ${os
    .loadavg()
    .map((v) => v.toFixed(2))
    .join(' ')}`,
);
const contenders = [
  ['floor', floorPath],
  ['program', programPath],
  ...alsoPaths.map((file, i) => [alsoPaths.length > 1 ? `also${i + 1}` : 'also', file]),
];
for (const [name, command] of contenders) console.log(`${name} ${command}`);
console.log(`${runs} runs each after one warm-up turn${quick ? '; times only' : ''}`);
console.log(''.padEnd(24) + FIGURES.map(([, title]) => title.padStart(16)).join(''));
const results = Object.fromEntries(
  DESKTOPS.map(([desktop]) => [desktop, Object.fromEntries(contenders.map(([name]) => [name, []]))]),
);
for (let run = 0; run <= runs; run += 1) {
  for (const [desktop, desktopOptions] of DESKTOPS) {
    for (const [name, command] of contenders) {
      const label = `${desktop} ${name} ${run === 0 ? 'warm-up' : run}`;
      const folder = shots && path.join(shots, label.replaceAll(' ', '-'));
      const figures = await measureOnce(command, desktopOptions, folder);
      console.log(row(label.replace('composited', 'comp.'), figures));
      if (run > 0) results[desktop][name].push(figures);
    }
  }
}
const ratioRow = (label, values) =>
  label.padEnd(24) + FIGURES.map(([key]) => `×${values[key].toFixed(2)}`.padStart(16)).join('');
for (const [desktop] of DESKTOPS) {
  console.log(`\n${desktop === 'plain' ? 'Xvfb alone' : 'Xvfb with a compositor (xcompmgr)'}`);
  const medians = {};
  for (const [name] of contenders) {
    const measured = results[desktop][name];
    medians[name] = Object.fromEntries(FIGURES.map(([key]) => [key, median(measured.map((r) => r[key]))]));
    console.log(row(`${name} median`, medians[name]));
  }
  for (const [name] of contenders.slice(1)) {
    const ratioOfMedians = Object.fromEntries(
      FIGURES.map(([key]) => [key, medians[name][key] / medians.floor[key]]),
    );
    const medianOfRatios = Object.fromEntries(
      FIGURES.map(([key]) => [
        key,
        median(results[desktop][name].map((r, i) => r[key] / results[desktop].floor[i][key])),
      ]),
    );
    const prefix = contenders.length > 2 ? `${name} ` : '';
    console.log(ratioRow(`${prefix}ratio medians`, ratioOfMedians));
    console.log(ratioRow(`${prefix}median ratio`, medianOfRatios));
  }
  if (quick) continue;
  console.log('idle CPU by process / thread, % of a core, mean over the runs (threads over 0.1 %):');
  for (const [name] of contenders) console.log(`  ${name}: ${busiestThreads(results[desktop][name])}`);
}
console.log(
  `load after: ${os
    .loadavg()
    .map((v) => v.toFixed(2))
    .join(' ')}`,
);
