// Start-up and footprint of the program against the floor of its stack (bench/startup/floor.c:
// one GTK window with one WebKit view loading a one-line page). The two are started in turn,
// floor first, each on a fresh private screen, session bus and home folder, the same
// environment for both; the first pair is a warm-up. For every start:
//   - mapped: exec to the first top-level window mapped;
//   - colour: exec to the first frame whose inside is not black; black looks: how many times
//     the watcher saw the window's inside all black before that (0: never black; the time from
//     map to colour also holds the watcher's own latency on a loaded X server);
//   - painted: exec to the first frame whose inside shows more than one colour (the page drew);
//   - PSS and anonymous PSS of all the program's processes (its WebKit processes included)
//     10 s after exec, from /proc/PID/smaps_rollup;
//   - idle CPU from 15 to 45 s after exec, in % of one core.
// Then the medians and the ratios program / floor (of the medians, and the median of the
// ratios pair by pair).
//
//   node bench/startup/measure.mjs FLOOR PROGRAM WATCHER [runs]
// With KORVEL_BENCH_SHOTS=FOLDER, each start also saves the window at the first look after its
// map and at its first painted frame (FOLDER/<program>-<run>/first.ppm, painted.ppm); saving
// takes time, so figures of such a run are not for comparing.
// With KORVEL_BENCH_ALSO=PROGRAM[:PROGRAM...], other builds of the program (for example main's,
// for a before/after) are started in the same turn after the first, and compared with the
// floor the same way. With KORVEL_BENCH_QUICK=1, each start ends at its first painted frame: only the
// three times are measured (memory and idle CPU print as NaN).
import { spawn } from 'node:child_process';
import { mkdir, readdir, readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { startDesktop, stopProgram, waitFor } from '../../e2e/desktop/harness.mjs';

const [floorPath, programPath, watcherPath] = process.argv.slice(2, 5).map((file) => path.resolve(file));
const runsText = process.argv[5] ?? '5';
const runs = Number(runsText);
const MEMORY_AT_MS = 10_000;
const IDLE_FROM_MS = 15_000;
const IDLE_TO_MS = 45_000;
const TICKS_PER_SECOND = 100;
const shots = process.env.KORVEL_BENCH_SHOTS;
const alsoPaths = (process.env.KORVEL_BENCH_ALSO ?? '')
  .split(':')
  .filter(Boolean)
  .map((file) => path.resolve(file));
const quick = process.env.KORVEL_BENCH_QUICK === '1';

const nowNs = () => process.hrtime.bigint();
const msBetween = (from, to) => Number(to - from) / 1e6;

/** Resolves at `ms` after the start `t0` (a moment to read at, not a wait for a condition). */
function until(t0, ms) {
  const left = ms - msBetween(t0, nowNs());
  return new Promise((resolve) => setTimeout(resolve, Math.max(0, left)));
}

/** The PIDs of process group `group` that still run. */
async function groupPids(group) {
  const pids = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (state !== undefined && state !== 'Z' && Number(pgrp) === group) pids.push(Number(entry));
  }
  return pids;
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

/** CPU ticks (user + system) used so far by every process of the group, by PID. */
async function groupTicks(group) {
  const ticks = new Map();
  for (const pid of await groupPids(group)) {
    const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    if (fields.length > 13) ticks.set(pid, Number(fields[11]) + Number(fields[12]));
  }
  return ticks;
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
      const [what, at, count] = line.split(' ');
      moments[what] = at === undefined ? true : BigInt(at);
      if (what === 'colour') moments.blackLooks = Number(count);
    }
  });
  return { watcher, moments };
}

async function measureOnce(command, shotsFolder) {
  if (shotsFolder) await mkdir(shotsFolder, { recursive: true });
  const cleanups = [];
  const desktop = await startDesktop({ after: (fn) => cleanups.push(fn) });
  // The renderer the program picks for itself on a screen without DMA-BUF (shared memory), for
  // both, so that the floor draws the way the program does.
  const env = { ...desktop.env, WEBKIT_DMABUF_RENDERER_FORCE_SHM: '1' };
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
      black: moments.blackLooks ?? NaN,
      painted: moments.painted ? msBetween(t0, moments.painted) : NaN,
    };
    if (quick) return { ...times, pss: NaN, anon: NaN, cpu: NaN };
    await until(t0, MEMORY_AT_MS);
    const memory = await groupMemory(program.pid);
    await until(t0, IDLE_FROM_MS);
    const before = await groupTicks(program.pid);
    await until(t0, IDLE_TO_MS);
    const after = await groupTicks(program.pid);
    let ticks = 0;
    for (const [pid, used] of after) ticks += used - (before.get(pid) ?? 0);
    const seconds = (IDLE_TO_MS - IDLE_FROM_MS) / 1000;
    return {
      ...times,
      pss: memory.pss,
      anon: memory.anon,
      cpu: (100 * ticks) / TICKS_PER_SECOND / seconds,
    };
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
  ['painted', 'exec→painted ms', 0],
  ['pss', 'PSS MB', 1],
  ['anon', 'anon PSS MB', 1],
  ['cpu', 'idle CPU %', 2],
];

const row = (label, values) =>
  label.padEnd(16) + FIGURES.map(([key, , digits]) => values[key].toFixed(digits).padStart(17)).join('');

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
console.log(''.padEnd(16) + FIGURES.map(([, title]) => title.padStart(17)).join(''));
const results = Object.fromEntries(contenders.map(([name]) => [name, []]));
for (let run = 0; run <= runs; run += 1) {
  for (const [name, command] of contenders) {
    const label = run === 0 ? `${name} warm-up` : `${name} ${run}`;
    const figures = await measureOnce(command, shots && path.join(shots, label.replace(' ', '-')));
    console.log(row(label, figures));
    if (run > 0) results[name].push(figures);
  }
}
const medians = {};
for (const [name] of contenders) {
  medians[name] = Object.fromEntries(FIGURES.map(([key]) => [key, median(results[name].map((r) => r[key]))]));
  console.log(row(`${name} median`, medians[name]));
}
const ratioRow = (label, values) =>
  label.padEnd(16) + FIGURES.map(([key]) => `×${values[key].toFixed(2)}`.padStart(17)).join('');
for (const [name] of contenders.slice(1)) {
  const ratioOfMedians = Object.fromEntries(
    FIGURES.map(([key]) => [key, medians[name][key] / medians.floor[key]]),
  );
  const medianOfRatios = Object.fromEntries(
    FIGURES.map(([key]) => [key, median(results[name].map((r, i) => r[key] / results.floor[i][key]))]),
  );
  const prefix = contenders.length > 2 ? `${name} ` : '';
  console.log(ratioRow(`${prefix}ratio medians`, ratioOfMedians));
  console.log(ratioRow(`${prefix}median ratio`, medianOfRatios));
}
console.log(
  `load after: ${os
    .loadavg()
    .map((v) => v.toFixed(2))
    .join(' ')}`,
);
