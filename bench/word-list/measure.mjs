// The word list with a large bank: a learner of the local service with `words` saved words
// (saved through the service). Measures the service's page request, then the word-bank tab in
// headless Chromium and in the real program under Xvfb (see page-measure.mjs for what the page
// measures).
//
//   node bench/word-list/measure.mjs [words] [requests] [--service-only | --page-only]
//        [--chromium-only | --program-only] [--front-end DIR]... [--rounds N] [--profile DIR]
//        [--gc-log FILE] [--screens-per-second N] [--desktops plain,composited]
//
// --page-only skips the service's timings; --chromium-only skips the program, --program-only
// Chromium. Each
// --front-end names a built front end (default: the one the test build embeds); Chromium
// measures them in turn, --rounds times, so that builds are compared in the same period.
// --profile writes a CPU profile and a sampled heap profile (what was allocated, and where) of
// each Chromium measurement into DIR. --gc-log runs the program with its script engine's
// collections logged (JSC_logGC) and writes that log to FILE. --screens-per-second scrolls at a
// learner's pace instead of a screen each 60th of a second. --desktops names the screens the
// program is measured on, in turn: Xvfb alone (plain) and Xvfb with a compositor (composited,
// xcompmgr); both unless told. The program gets what a desktop gives it, not the desktop tests'
// renderer setting.
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { parseArgs } from 'node:util';
import {
  launchBrowser,
  openSignedInPage,
  startStaticServer,
  untilSplashEnds,
} from '../../e2e/browser/support/browser-harness.mjs';
import { buildDir, startDesktop, waitFor } from '../../e2e/desktop/harness.mjs';
import { serviceStartScript, signedInStartScript } from '../../e2e/desktop/signed-in-pages.mjs';
import { startLocalService } from '../../e2e/support/local-service.mjs';
import { createOnboardedLearner } from '../../e2e/support/onboarded-learner.mjs';
import {
  benchConditions,
  busySince,
  compileTool,
  keepOffProgramCores,
  loadAverage,
  pinProgram,
  programCoreTimes,
  spread,
  stolenSince,
} from '../support.mjs';
import { measureWordList } from './page-measure.mjs';

const { values: options, positionals: numbers } = parseArgs({
  allowPositionals: true,
  options: {
    'service-only': { type: 'boolean', default: false },
    'page-only': { type: 'boolean', default: false },
    'chromium-only': { type: 'boolean', default: false },
    'program-only': { type: 'boolean', default: false },
    'front-end': { type: 'string', multiple: true, default: [] },
    rounds: { type: 'string', default: '1' },
    profile: { type: 'string' },
    'gc-log': { type: 'string' },
    'screens-per-second': { type: 'string', default: '0' },
    desktops: { type: 'string', default: 'plain,composited' },
  },
});
const wordCount = Number(numbers[0] ?? 10000);
const requestCount = Number(numbers[1] ?? 500);
const LEVELS = ['a1', 'a2', 'b1', 'b2', 'c1', 'c2'];
const CONTEXTS = ['body', 'animal', 'artifact', 'communication', 'act', 'cognition'];
const IN_FLIGHT = 16;
const screensPerSecond = Number(options['screens-per-second']);
const PAGE_SCRIPT = measureWordList({ screensPerSecond });

const percentile = (sorted, share) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
const ms = (value) => `${value.toFixed(1)} ms`;

async function saveWords(serviceUrl, tokens) {
  let next = 0;
  const save = async () => {
    while (next < wordCount) {
      const n = next++;
      const answer = await fetch(`${serviceUrl}/v1/vocabularies`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify({
          language: 'en',
          lemma: `word${n}`,
          partOfSpeech: 'noun',
          cefrLevel: LEVELS[n % LEVELS.length],
          context: CONTEXTS[n % CONTEXTS.length],
          definition: `the meaning of word number ${n}`,
          sourceText: `A sentence that holds word${n} in the middle of it.`,
        }),
      });
      if (!answer.ok) throw new Error(`saving word ${n} answered ${answer.status}`);
      await answer.arrayBuffer();
    }
  };
  await Promise.all(Array.from({ length: IN_FLIGHT }, save));
}

// Times `requestCount` GETs of the paths `pathOf(n)` gives, one after another.
async function timeRequests(serviceUrl, tokens, pathOf) {
  const times = [];
  for (let n = 0; n < requestCount; n += 1) {
    const start = performance.now();
    const answer = await fetch(`${serviceUrl}${pathOf(n)}`, {
      headers: { Authorization: `Bearer ${tokens.access_token}` },
    });
    await answer.arrayBuffer();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return `median ${ms(percentile(times, 0.5))}, p99 ${ms(percentile(times, 0.99))}, worst ${ms(times.at(-1))}`;
}

function describe(where, result) {
  const keys = (list) => {
    const handled = list.map((k) => k.handledMs).sort((a, b) => a - b);
    return (
      `handled median ${ms(percentile(handled, 0.5))}, worst ${ms(handled.at(-1))}, ` +
      `to its frame worst ${ms(Math.max(...list.map((k) => k.toFrameMs)))}`
    );
  };
  if (result.heapSettledBytes !== undefined)
    console.log(
      `${where}: script heap with the first screen settled ${(result.heapSettledBytes / 1e6).toFixed(2)} MB`,
    );
  console.log(`${where}: tab to first page painted ${ms(result.firstPageMs)}`);
  console.log(`${where}: search keystroke over the first page: ${keys(result.keystrokes.firstPage)}`);
  console.log(
    `${where}: search keystroke over ${result.wordsLoaded} loaded words: ${keys(result.keystrokes.allLoaded)}`,
  );
  console.log(
    `${where}: elements in the list: first page ${result.domNodes.firstPage}, at the end ${result.domNodes.end}`,
  );
  const { frames } = result;
  const pace = screensPerSecond > 0 ? ` at ${screensPerSecond} screens a second` : '';
  console.log(
    `${where}: scrolling to the end${pace}, ${frames.count} frames: median ${ms(frames.median)}, p99 ${ms(frames.p99)}, ` +
      `worst ${ms(frames.worst)}, over 20 ms: ${frames.over20}, over 50 ms: ${frames.over50}`,
  );
  if (result.screenFrames) {
    const times = [...result.screenFrames].sort((a, b) => a - b);
    console.log(
      `${where}: the same scroll on the screen, ${times.length} frames: median ${ms(percentile(times, 0.5))}, ` +
        `p99 ${ms(percentile(times, 0.99))}, worst ${ms(times.at(-1))}, ` +
        `over 20 ms: ${times.filter((t) => t > 20).length}, over 50 ms: ${times.filter((t) => t > 50).length} ` +
        `(${((100 * times.filter((t) => t > 50).length) / times.length).toFixed(1)} %)`,
    );
    console.log(`${where}: the screen's frames, ${spread(times, { unit: ' ms' })}`);
  }
  const { arrivals, others } = frames;
  console.log(
    `${where}: of the page's frames, the ${arrivals.count} in which a page arrived: median ${ms(arrivals.median)}, ` +
      `over 50 ms: ${arrivals.over50}; the other ${others.count}: median ${others.count ? ms(others.median) : '-'}`,
  );
}

// Writes a CPU profile of each stage the page names (see page-measure.mjs) into `dir`.
async function profileStages(page, dir) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('HeapProfiler.enable');
  let running = null;
  // The stage's frames over 50 ms, with the scripts that ran in them.
  await page.exposeFunction('benchStage', async (name) => {
    if (running) {
      const { profile } = await cdp.send('Profiler.stop');
      const file = path.join(dir, running.replace(/\W+/g, '-'));
      const { profile: heap } = await cdp.send('HeapProfiler.stopSampling');
      await writeFile(`${file}.heapprofile`, JSON.stringify(heap));
      await writeFile(`${file}.cpuprofile`, JSON.stringify(profile));
      // What the page fetched in the stage, from its start.
      const fetched = await page.evaluate((stage) => {
        const from = performance.getEntriesByName(`bench: ${stage}`)[0].startTime;
        return performance
          .getEntriesByType('resource')
          .filter((entry) => entry.startTime >= from)
          .map(
            (entry) =>
              `${(entry.startTime - from).toFixed(1)} +${entry.duration.toFixed(1)} ms ${entry.name}`,
          );
      }, running);
      await writeFile(`${file}.fetched.txt`, fetched.join('\n'));
      // Its frames over 50 ms: what ran in them, and how long style and layout took.
      const frames = await page.evaluate(() => {
        window.benchFrames.observer.disconnect();
        return window.benchFrames.list.map((frame) => {
          const layout = frame.styleAndLayoutStart
            ? frame.startTime + frame.duration - frame.styleAndLayoutStart
            : 0;
          const scripts = frame.scripts
            .map(
              (script) =>
                `    ${script.duration.toFixed(0)} ms ${script.invoker} (${script.invokerType}), forced layout ${script.forcedStyleAndLayoutDuration.toFixed(0)} ms`,
            )
            .join('\n');
          return `${frame.duration.toFixed(0)} ms frame, blocking ${frame.blockingDuration.toFixed(0)} ms, style and layout ${layout.toFixed(0)} ms\n${scripts}`;
        });
      });
      await writeFile(`${file}.long-frames.txt`, frames.join('\n'));
    }
    running = name;
    if (!name) return;
    await page.evaluate(() => {
      const list = [];
      const observer = new PerformanceObserver((entries) => list.push(...entries.getEntries()));
      observer.observe({ type: 'long-animation-frame' });
      window.benchFrames = { list, observer };
    });
    await cdp.send('Profiler.start');
    // Every allocation counts, also what the collector has taken back since.
    await cdp.send('HeapProfiler.startSampling', {
      samplingInterval: 2048,
      includeObjectsCollectedByMajorGC: true,
      includeObjectsCollectedByMinorGC: true,
    });
  });
}

async function inChromium(pages, serviceUrl, tokens, profileDir) {
  const browser = await launchBrowser();
  try {
    // The page's requests go straight to the service, as in the program (a start script moves
    // them), not through the browser driver.
    const { page } = await openSignedInPage(browser, `${pages.url}/`, {
      serviceUrl,
      tokens,
      initScript: serviceStartScript(serviceUrl),
      viewport: { width: 1280, height: 800 },
    });
    await untilSplashEnds(page);
    const cdp = await page.context().newCDPSession(page);
    await page.exposeFunction('benchHeap', async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      return (await cdp.send('Runtime.getHeapUsage')).usedSize;
    });
    if (profileDir) await profileStages(page, profileDir);
    const result = await page.evaluate(`(async () => { ${PAGE_SCRIPT} })()`);
    return result;
  } finally {
    await browser.close();
  }
}

/** Watches what the desktop's screen shows; `times()` gives the moments it changed, in wall-clock ms. */
async function watchScreen(desktop, after) {
  const child = spawn(screenFrames, [], { env: desktop.env, stdio: ['pipe', 'pipe', 'inherit'] });
  after(() => child.stdin.end());
  const lines = [];
  let rest = '';
  child.stdout.on('data', (chunk) => {
    const parts = (rest + chunk).split('\n');
    rest = parts.pop();
    lines.push(...parts);
  });
  await waitFor(() => lines[0] === 'ready', { what: 'screen-frames to listen' });
  return { times: () => lines.slice(1).map(Number) };
}

// A frame's damage reports come within this long of each other; the next frame comes later.
const SAME_FRAME_MS = 3;

/** The time between the screen's changes from `from` to `to`, the reports of one frame joined. */
function screenFrameTimes(times, from, to) {
  const starts = [];
  let lastReport = -Infinity;
  for (const time of times.filter((t) => t >= from && t <= to)) {
    if (time - lastReport > SAME_FRAME_MS) starts.push(time);
    lastReport = time;
  }
  return starts.slice(1).map((time, n) => time - starts[n]);
}

async function inProgram(serviceUrl, tokens, desktopName) {
  const cleanups = [];
  const desktop = await startDesktop(
    { after: (fn) => cleanups.push(fn) },
    { compositor: desktopName === 'composited' },
  );
  try {
    const screen = await watchScreen(desktop, (fn) => cleanups.push(fn));
    // A virtual machine's cores can be taken by the hypervisor, whatever the load inside says.
    const coreTimes = await programCoreTimes();
    const program = desktop.launch({
      under: pinProgram,
      extraEnv: {
        WEBKIT_DISABLE_DMABUF_RENDERER: undefined,
        ...(options['gc-log'] ? { JSC_logGC: '1' } : {}),
      },
      startScript: signedInStartScript(serviceUrl, tokens),
      script: `
        if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
        report(await (async () => { ${PAGE_SCRIPT} })());
      `,
    });
    // The page's own waits grow with the bank (see page-measure.mjs); this one a little more.
    const [result] = await program.reports(1, { timeout: 900000 + 120 * wordCount });
    if (options['gc-log']) {
      // The engine writes its collections to the program's standard error.
      const log = program.stderr.join('\n');
      await writeFile(options['gc-log'], log);
      const cycles = log.match(/cycle [\d.]+ms/g) ?? [];
      const longest = Math.max(0, ...cycles.map((cycle) => Number(cycle.match(/[\d.]+/)[0])));
      console.log(`program: ${cycles.length} collections of the script heap, the longest ${ms(longest)}`);
    }
    if (result?.scriptError) throw new Error(result.scriptError);
    console.log(
      `(program, ${desktopName}: over its run its cores ${await busySince(coreTimes)}, ${await stolenSince(coreTimes)}; load ${await loadAverage()})`,
    );
    return {
      ...result,
      screenFrames: screenFrameTimes(screen.times(), result.frames.from, result.frames.to),
    };
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

// The service, the X server and the compositor stay off the program's cores.
keepOffProgramCores();
const screenFrames =
  options['chromium-only'] || options['service-only']
    ? null
    : await compileTool(
        path.join(import.meta.dirname, 'screen-frames.c'),
        ['x11', 'xdamage'],
        path.join(buildDir, 'bench-word-list', 'screen-frames'),
      );
const dataDir = await mkdtemp(path.join(tmpdir(), 'korvel-bench-word-list-'));
const frontEnds = options['front-end'].length
  ? options['front-end'].map((dir) => path.resolve(dir))
  : [undefined];
const servers = [];
for (const root of frontEnds) servers.push(await startStaticServer(root));
const service = await startLocalService({ dataDir, browserOrigins: servers.map((server) => server.url) });
try {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  await fetch(`${service.url}/v1/preferences`, {
    method: 'PATCH',
    headers: { Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ helpGuideEnabled: false }),
  });
  const savingStart = performance.now();
  await saveWords(service.url, tokens);
  console.log(
    `${wordCount} words saved through the service in ${(performance.now() - savingStart) / 1000} s`,
  );
  if (!options['page-only']) {
    const pageCount = Math.ceil(wordCount / 20);
    const listPage = (query) => (n) =>
      `/v1/user-vocabularies?page=${1 + ((n * 7919) % pageCount)}&limit=20${query}`;
    console.log(
      `service: a page of 20 at ${wordCount} words over ${requestCount} requests: ${await timeRequests(service.url, tokens, listPage(''))}`,
    );
    console.log(
      `service: the same with level and context filters: ${await timeRequests(service.url, tokens, listPage('&cefrLevel=b1&cefrLevel=b2&context=body&context=act'))}`,
    );
    console.log(
      `service: word statistics at ${wordCount} words: ${await timeRequests(service.url, tokens, () => '/v1/user-vocabularies/stats')}`,
    );
  }
  if (!options['service-only']) {
    const rounds = options['program-only'] ? 0 : Number(options.rounds);
    for (let round = 1; round <= rounds; round += 1) {
      for (const [n, server] of servers.entries()) {
        const name = frontEnds.length > 1 ? `chromium ${path.basename(frontEnds[n])}` : 'chromium';
        const profileDir =
          options.profile && path.join(options.profile, `${name.replace(/\W+/g, '-')}-${round}`);
        if (profileDir) await mkdir(profileDir, { recursive: true });
        console.log(
          `(${name}, round ${round}: load ${(await readFile('/proc/loadavg', 'utf8')).split(' ').slice(0, 3).join(' ')})`,
        );
        describe(name, await inChromium(server, service.url, tokens, profileDir));
      }
    }
    if (!options['chromium-only']) {
      for (const desktopName of options.desktops.split(',')) {
        console.log(`(program, ${desktopName}: ${await benchConditions()})`);
        describe(`program ${desktopName}`, await inProgram(service.url, tokens, desktopName));
      }
    }
  }
} finally {
  await service.stop();
  for (const server of servers) await server.close();
  await rm(dataDir, { recursive: true, force: true });
}
