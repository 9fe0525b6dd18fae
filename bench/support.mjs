// What every bench shares: the machine's load, the spread of a figure, the cores the program is
// pinned to (the service and the tools get the others), and the smoke run.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

/** A smoke run (the test run's `bench` layer): smallest counts, and no figures written. */
export const smoke = process.env.KORVEL_BENCH_SMOKE === '1';

/** The 1, 5 and 15 minute load averages, as /proc/loadavg gives them. */
export async function loadAverage() {
  return (await readFile('/proc/loadavg', 'utf8')).split(' ').slice(0, 3).join(' ');
}

/** "median M (quartiles A-B, range C-D, n N)" of `values`, each with `digits` decimals. */
export function spread(values, { digits = 1, unit = '' } = {}) {
  if (values.length === 0) return 'no values';
  const sorted = [...values].sort((a, b) => a - b);
  const at = (fraction) => {
    const position = (sorted.length - 1) * fraction;
    const below = Math.floor(position);
    const above = Math.min(below + 1, sorted.length - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (position - below);
  };
  const f = (value) => `${value.toFixed(digits)}${unit}`;
  return (
    `median ${f(at(0.5))} (quartiles ${f(at(0.25))}-${f(at(0.75))}, ` +
    `range ${f(sorted[0])}-${f(sorted.at(-1))}, n ${sorted.length})`
  );
}

/** The median of `values`. */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The program gets two cores of its own, the service and the bench's own tools the others. Where
// the bench was started on four cores or more (its inherited affinity), the program takes the last
// two of them; started on fewer cores than the machine has (`taskset -c 6,7`), the program takes
// those and everything else goes to the machine's other cores, so that the service never shares
// the program's cores. KORVEL_BENCH_CORES names the program's cores outright. On a machine of
// fewer than four cores nothing is pinned.
/** The cores of a list such as "0-3,6". */
function coreList(text) {
  return text
    .trim()
    .split(',')
    .filter(Boolean)
    .flatMap((part) => {
      const [from, to = from] = part.split('-').map(Number);
      return Array.from({ length: to - from + 1 }, (_, n) => from + n);
    });
}
const machineCores = coreList(readFileSync('/sys/devices/system/cpu/online', 'utf8'));
const inherited = coreList(
  /^Cpus_allowed_list:\s*(.*)$/m.exec(readFileSync('/proc/self/status', 'utf8'))?.[1] ?? '',
);
const ownCores = inherited.length ? inherited : machineCores;
function chooseProgramCores() {
  if (process.env.KORVEL_BENCH_CORES) return coreList(process.env.KORVEL_BENCH_CORES);
  if (ownCores.length >= 4) return ownCores.slice(-2);
  // A smoke run measures nothing: it stays on the cores it was given.
  if (!smoke && ownCores.length < machineCores.length && machineCores.length >= 4) return ownCores;
  return [];
}
const taken = new Set(chooseProgramCores());
const rest = (cores) => cores.filter((core) => !taken.has(core));
const programCores = [...taken].join(',');
const otherCores = (rest(ownCores).length ? rest(ownCores) : rest(machineCores)).join(',');

/** A command prefix (for `under` or spawn) that pins the program, and one for everything else. */
export const pinProgram = programCores ? ['taskset', '-c', programCores] : [];
export const pinOthers = programCores && otherCores ? ['taskset', '-c', otherCores] : [];

/** Moves this process, and so what it starts from now on (X server, compositor, service), off
 * the program's cores. */
export function keepOffProgramCores() {
  if (pinOthers.length)
    execFileSync('taskset', ['-a', '-p', '-c', otherCores, String(process.pid)], { stdio: 'ignore' });
}

/** The program's cores' time so far (/proc/stat, in ticks): in all, idle, and stolen by the hypervisor. */
export async function programCoreTimes() {
  const wanted = new Set([...taken].map((core) => `cpu${core}`));
  let total = 0;
  let steal = 0;
  let idle = 0;
  for (const line of (await readFile('/proc/stat', 'utf8')).split('\n')) {
    const [name, ...fields] = line.trim().split(/\s+/);
    if (!wanted.has(name)) continue;
    const ticks = fields.slice(0, 8).map(Number);
    total += ticks.reduce((sum, value) => sum + value, 0);
    steal += ticks[7];
    idle += ticks[3] + ticks[4];
  }
  return { total, idle, steal };
}

/** The share of the program's cores' time the hypervisor took (ran other machines) since `before`. */
export async function stolenSince(before) {
  const now = await programCoreTimes();
  const total = now.total - before.total;
  return total > 0 ? `${((100 * (now.steal - before.steal)) / total).toFixed(1)} % stolen` : 'steal unknown';
}

/** The share of the program's cores' time something ran on them (the program or not) since `before`. */
export async function busySince(before) {
  const now = await programCoreTimes();
  const total = now.total - before.total;
  const idle = now.idle - before.idle;
  return total > 0 ? `${((100 * (total - idle)) / total).toFixed(1)} % busy` : 'busy share unknown';
}

/** One line that says where the program ran and how loaded the machine was. */
export async function benchConditions() {
  return (
    `program on cores ${programCores || 'any (not pinned)'}, service and tools on ${otherCores && programCores ? otherCores : 'any'}; ` +
    `load ${await loadAverage()}`
  );
}

/** Writes a bench's figures beside it, except in a smoke run. */
export async function writeFigures(file, text) {
  if (!smoke) await writeFile(file, text);
}

/** Compiles the C program `source` with the pkg-config `packages` into `output`; gives `output`. */
export async function compileTool(source, packages, output) {
  await mkdir(path.dirname(output), { recursive: true });
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', ...packages], { encoding: 'utf8' });
  execFileSync('cc', ['-O2', '-o', output, source, ...flags.trim().split(/\s+/)]);
  return output;
}
