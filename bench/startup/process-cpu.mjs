// CPU time of a program's process group, by process and thread, from /proc.
import { readdir, readFile } from 'node:fs/promises';

const TICKS_PER_SECOND = 100;

/** The PIDs of process group `group` that still run. */
export async function groupPids(group) {
  const pids = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (state !== undefined && state !== 'Z' && Number(pgrp) === group) pids.push(Number(entry));
  }
  return pids;
}

/** The name and the user + system ticks of a /proc stat line. */
function parseStat(stat) {
  const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  return { name, ticks: fields.length > 13 ? Number(fields[11]) + Number(fields[12]) : NaN };
}

/** CPU ticks used so far by every thread of every process of the group, keyed "PID/TID", with
 * the names of process and thread. */
export async function groupTicks(group) {
  return processTicks(await groupPids(group));
}

/** The same for the given processes. */
export async function processTicks(pids) {
  const ticks = new Map();
  for (const pid of pids) {
    const process = parseStat(await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => ''));
    for (const tid of await readdir(`/proc/${pid}/task`).catch(() => [])) {
      const thread = parseStat(await readFile(`/proc/${pid}/task/${tid}/stat`, 'utf8').catch(() => ''));
      if (!Number.isNaN(thread.ticks)) ticks.set(`${pid}/${tid}`, { ...thread, process: process.name });
    }
  }
  return ticks;
}

/** CPU used between two readings of groupTicks over `seconds`, in % of one core: in all, and by
 * "process / thread" name. */
export function cpuBetween(before, after, seconds) {
  const percent = (ticks) => (100 * ticks) / TICKS_PER_SECOND / seconds;
  let all = 0;
  const threads = new Map();
  for (const [id, thread] of after) {
    const used = percent(thread.ticks - (before.get(id)?.ticks ?? 0));
    all += used;
    const key = `${thread.process} / ${thread.name}`;
    threads.set(key, (threads.get(key) ?? 0) + used);
  }
  return { cpu: all, threads };
}

/** One line of the threads that used more than 0.1 % of a core, their means over `measured`. */
export function busiestThreads(measured) {
  const sums = new Map();
  for (const { threads } of measured)
    for (const [key, value] of threads) sums.set(key, (sums.get(key) ?? 0) + value / measured.length);
  const shown = [...sums].filter(([, value]) => value > 0.1).sort((a, b) => b[1] - a[1]);
  return shown.map(([key, value]) => `${key} ${value.toFixed(2)}`).join('; ') || 'none over 0.1 %';
}
