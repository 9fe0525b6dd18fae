// Capture latency, timed on the X server's clock and read from the screen: for each of `runs`
// captures a new sentence is copied, the shortcut (Ctrl+Shift+V) pressed through XTEST by
// capture-watch, and the times from the key press to the panel mapped and to its words on the
// screen are taken; the panel is then hidden. On Xvfb alone and with a compositor (xcompmgr)
// unless one is named. Also the anonymous memory of the program's web processes after the first
// capture, after every tenth and the last, and a minute after the last (whether what grew stays).
//
//   node bench/capture-latency/measure.mjs <capture-watch> [runs] [plain|composited]
import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createInterface } from 'node:readline';
import { copyText, startCaptureDesktop } from '../../e2e/desktop/capture-support.mjs';
import { groupPids } from '../startup/process-cpu.mjs';
import { benchConditions, keepOffProgramCores, pinProgram, smoke, spread } from '../support.mjs';

const [watcher, runsArgument, only] = process.argv.slice(2);
const runs = Number(runsArgument ?? 20);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Sentences unlike each other, so that the panel still showing the last one never passes for
// showing the new one.
const sentences = [
  'The persistent effort of the river carved a valley through the old hills.',
  'Quiet mornings help me read.',
  'She left her umbrella on the crowded train again yesterday evening.',
  'Numbers alone never tell the whole story of a town.',
];

// capture-watch on the desktop's display: `press()` answers { mapped, words, pictures } in ms,
// or null when no panel was mapped.
function startWatcher(env) {
  const child = spawn(watcher, [], { env, stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = [];
  let waiting = null;
  createInterface({ input: child.stdout }).on('line', (line) => {
    lines.push(line);
    waiting?.();
  });
  const nextLine = async () => {
    while (lines.length === 0) await new Promise((resolve) => (waiting = resolve));
    waiting = null;
    return lines.shift();
  };
  return {
    ready: nextLine,
    async press() {
      child.stdin.write('press\n');
      const line = await nextLine();
      if (line === 'timeout') return null;
      const found = /^pressed (\d+) (\d+) (\d+)$/.exec(line);
      if (!found) throw new Error(`capture-watch: ${line}`);
      return { mapped: Number(found[1]), words: Number(found[2]), pictures: Number(found[3]) };
    },
    stop: () => child.stdin.end('quit\n'),
  };
}

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

// Anonymous memory of each web process of the program, in MB.
async function webProcessMemory(programPid) {
  const sizes = [];
  for (const pid of await groupPids(programPid)) {
    const name = await readFile(`/proc/${pid}/comm`, 'utf8').catch(() => '');
    if (!name.startsWith('WebKitWebProces')) continue;
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8').catch(() => '');
    const anonymous = /^Anonymous:\s+(\d+) kB/mu.exec(rollup);
    if (anonymous) sizes.push(Number(anonymous[1]) / 1024);
  }
  return sizes.sort((a, b) => b - a);
}

async function measure(compositor) {
  const cleanups = [];
  const session = { after: (fn) => cleanups.push(fn) };
  try {
    const { env, panel, program } = await startCaptureDesktop(session, { compositor, under: pinProgram });
    const watch = startWatcher(env);
    cleanups.push(() => watch.stop());
    await watch.ready();
    await sleep(500);
    const mapped = [];
    const words = [];
    const missed = [];
    const memory = []; // [after how many captures, sizes]
    for (let i = 0; i < runs; i += 1) {
      if (!alive(program.pid))
        throw new Error(
          `the program ended before capture ${i + 1}:\n${program.stderr.slice(-20).join('\n')}`,
        );
      const text = `${sentences[i % sentences.length]} (${i})`;
      await copyText(env, text);
      await sleep(1200); // the clipboard watcher takes the copy first, as with a copy made a while ago
      const arrived = panel.nextEvent();
      const seen = await watch.press();
      // A press that shows no panel within capture-watch's patience is counted, not timed.
      const event = await Promise.race([arrived, sleep(seen ? 30_000 : 2_000).then(() => null)]);
      if (!seen || !event) {
        missed.push(i + 1);
      } else {
        if (event.payload.text !== text)
          throw new Error(`the page received ${JSON.stringify(event.payload)}`);
        mapped.push(seen.mapped);
        words.push(seen.words);
      }
      await panel.invoke('hide_capture_panel');
      await sleep(300);
      if (i === 0 || (i + 1) % 10 === 0 || i + 1 === runs)
        memory.push([`${i + 1}`, await webProcessMemory(program.pid)]);
    }
    if (!smoke) {
      await sleep(60_000);
      memory.push([`${runs} and a minute`, await webProcessMemory(program.pid)]);
    }
    const mb = (sizes) => sizes.map((size) => size.toFixed(1)).join(' + ') || 'none';
    console.log(
      `${compositor ? 'Xvfb with a compositor (xcompmgr)' : 'Xvfb alone'}: ${await benchConditions()}`,
    );
    console.log(`  first capture: panel mapped after ${mapped[0]} ms, words on screen after ${words[0]} ms`);
    console.log(`  key press -> panel mapped:   ${spread(mapped, { digits: 0, unit: ' ms' })}`);
    console.log(`  key press -> words on screen: ${spread(words, { digits: 0, unit: ' ms' })}`);
    if (missed.length) console.log(`  presses that showed no panel within 10 s: ${missed.join(', ')}`);
    const largest = (after) => memory.find((reading) => reading[0] === after)?.[1][0] ?? 0;
    const growth = largest(`${runs}`) - largest('1');
    console.log(
      `  web processes' anonymous memory, MB after so many captures: ` +
        `${memory.map(([after, sizes]) => `${after}: ${mb(sizes)}`).join(', ')} ` +
        `(the largest one's growth from the first capture to the last: ${growth >= 0 ? '+' : ''}${growth.toFixed(1)} MB)`,
    );
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

keepOffProgramCores();
console.log(`capture latency over ${runs} captures, 1920x1080 Xvfb, times on the X server's clock`);
for (const compositor of [false, true]) {
  if (only && only !== (compositor ? 'composited' : 'plain')) continue;
  await measure(compositor);
}
