// The desktop tests' harness: the real korvel-desktop of the test build under a
// private Xvfb screen and a private session bus, with a temporary HOME and XDG
// folders. Everything it starts it stops again, by PID, when the test ends.
//
//   const desktop = await startDesktop(t);                // screen, bus, home
//   const run = desktop.launch({ script: `report(await hostBridge.core.invoke('x'))` });
//   const [answer] = await run.reports(1);                // what the page reported
//   await run.exited();                                    // { code, signal, stderr }
//
// A test's script runs in every page of every window once the page has loaded;
// `report(value)` sends JSON of the value back, one line per report on the
// program's standard output ("[report:<window label>] <json>").
import { spawn, execFile } from 'node:child_process';
import { chmod, mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { once } from 'node:events';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
/** The test build's folder: the program and the tests' helper programs. */
export const buildDir = process.env.KORVEL_BUILD_DIR ?? path.join(repo, 'build-test');
/** The program under test: the test build's, or another build's (KORVEL_DESKTOP_EXECUTABLE, the sanitizer build's). */
export const executable = process.env.KORVEL_DESKTOP_EXECUTABLE ?? path.join(buildDir, 'host/korvel-desktop');

// Where the built front end sends its service requests (its build-time default). A program under
// test never reaches whatever listens there on this machine (a developer's `make run`, a
// benchmark's service): its pages send those requests to the test's own service when the test
// names one (`launch({ serviceUrl })`), and otherwise to an address that refuses every
// connection, as when no service runs.
export const BUILT_SERVICE_URL = 'http://127.0.0.1:8787';
const NO_SERVICE_URL = 'http://127.0.0.1:0';

/**
 * A start script that sends the page's requests for the built service address to `serviceUrl`
 * instead (start that service with `--public-url` of the built address, so that its identity
 * server names the issuer the front end was built with).
 */
export function serviceStartScript(serviceUrl) {
  return `{
    const from = ${JSON.stringify(BUILT_SERVICE_URL)};
    const to = ${JSON.stringify(serviceUrl)};
    const moved = (url) => (url.startsWith(from) ? to + url.slice(from.length) : url);
    const realFetch = window.fetch.bind(window);
    window.fetch = async (input, init) => {
      if (!(input instanceof Request)) return realFetch(moved(String(input)), init);
      const url = moved(input.url);
      if (url === input.url) return realFetch(input, init);
      const body = ['GET', 'HEAD'].includes(input.method) ? undefined : await input.arrayBuffer();
      const { method, headers, signal, credentials, cache, redirect } = input;
      return realFetch(new Request(url, { method, headers, body, signal, credentials, cache, redirect }), init);
    };
  }`;
}

// How long a wait may take before the test gives up on its condition: a ceiling for what never
// happens, not a pause. A loaded machine takes many times longer than an idle one.
export const PATIENCE_MS = 60000;

// How long a test watches for something that must not happen (a second event, a replaced page,
// an address opened by mistake) before taking its absence as shown. Only such checks wait a
// fixed time: a slow machine can hide a fault here, never fail a good run. Everything that must
// happen is waited for on its condition.
export const QUIET_MS = 1000;

/** Waits `QUIET_MS`, for a check that nothing more happens. */
export const quietWindow = () => new Promise((resolve) => setTimeout(resolve, QUIET_MS));

/** Resolves when `predicate()` gives a truthy value, polling every 50 ms; rejects after `timeout` ms. */
export async function waitFor(predicate, { timeout = PATIENCE_MS, what = 'a condition' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// How many pixels of the two pictures differ (ImageMagick's absolute error count), by more
// than `fuzz` (a percentage of the colour range) when one is given.
export async function differingPixels(first, second, diffFile, fuzz) {
  const options = fuzz ? ['-fuzz', `${fuzz}%`] : [];
  const { stderr } = await run('compare', ['-metric', 'AE', ...options, first, second, diffFile]).catch(
    (failed) => failed, // compare ends with 1 when the pictures differ
  );
  const count = Number(stderr.trim().split(/\s/)[0]);
  if (!Number.isFinite(count)) throw new Error(`compare said: ${stderr}`);
  return count;
}

/**
 * A picture that `take(file)` makes once two taken one after the other agree: what is on the
 * screen has stopped changing (a page's last frame painted, its animations ended). With
 * `tolerance`, up to that many pixels may still change (something that pulses on and on).
 */
export async function settledPicture(take, file, { tolerance = 0 } = {}) {
  let previous = await take(`${file}.before.png`);
  return waitFor(
    async () => {
      const current = await take(file);
      const same = (await differingPixels(previous, current, `${file}.settle.png`)) <= tolerance;
      await run('cp', [current, previous]);
      return same && current;
    },
    { timeout: 20000, what: `${path.basename(file)} to stop changing` },
  );
}

/** Stops a child by its PID and waits for it; harmless when it has already ended. */
async function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = once(child, 'exit');
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
  await ended;
  clearTimeout(timer);
}

/** Whether a process of process group `group` is still running (zombies waiting to be reaped aside). */
async function groupRunning(group) {
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    // After the command's name in parentheses: state, parent, process group, ...
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (state !== undefined && state !== 'Z' && Number(pgrp) === group) return true;
  }
  return false;
}

/**
 * Stops a program started in a process group of its own, and waits until the
 * processes it started (WebKit's network and web processes) have gone too: they
 * leave on their own once the program has, and go on writing into the home
 * folder until then.
 */
export async function stopProgram(child) {
  await stopChild(child);
  try {
    await waitFor(async () => !(await groupRunning(child.pid)), {
      timeout: 10000,
      what: "the program's child processes to end",
    });
  } catch {
    process.kill(-child.pid, 'SIGKILL');
    await waitFor(async () => !(await groupRunning(child.pid)), {
      what: "the program's child processes to end after SIGKILL",
    });
  }
}

/** Reads lines of a stream into `lines`, calling `onLine` for each. */
function collectLines(stream, lines, onLine = () => {}) {
  let rest = '';
  stream.setEncoding('utf8');
  stream.on('data', (chunk) => {
    rest += chunk;
    const parts = rest.split('\n');
    rest = parts.pop();
    for (const line of parts) {
      lines.push(line);
      onLine(line);
    }
  });
}

async function startXvfb(screen) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-noreset', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  let text = '';
  xvfb.stdio[3].setEncoding('utf8');
  xvfb.stdio[3].on('data', (chunk) => (text += chunk));
  await waitFor(() => text.includes('\n'), { what: 'Xvfb to report its display' });
  return { process: xvfb, display: `:${text.trim()}` };
}

async function startSessionBus() {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const lines = [];
  collectLines(bus.stdout, lines);
  const address = await waitFor(() => lines[0], { what: 'the session bus address' });
  return { process: bus, address };
}

/** Starts openbox on the display and resolves once it manages windows. */
async function startWindowManager(env, x11) {
  const manager = spawn('openbox', ['--sm-disable'], { env, stdio: 'ignore' });
  await waitFor(async () => /window id/.test(await x11('xprop', '-root', '_NET_SUPPORTING_WM_CHECK')), {
    what: 'the window manager to start',
    timeout: 10000,
  });
  return manager;
}

/** Starts xcompmgr on the display and resolves once it composites the screen (its window is there). */
async function startCompositor(env, x11) {
  const compositor = spawn('xcompmgr', [], { env, stdio: 'ignore' });
  await waitFor(
    () =>
      x11('xwininfo', '-name', 'xcompmgr').then(
        () => true,
        () => false,
      ),
    {
      what: 'the compositor to start',
      timeout: 10000,
    },
  );
  return compositor;
}

/**
 * Starts a private screen (1920 x 1080 unless `screen` says otherwise), a private
 * session bus (unless `bus: false`), a window manager (with `windowManager: true`), a
 * compositor (with `compositor: true`) and a temporary home; all are stopped when `t` ends.
 */
export async function startDesktop(
  t,
  { screen = '1920x1080x24', bus = true, windowManager = false, compositor = false } = {},
) {
  const children = [];
  const home = await mkdtemp(path.join(os.tmpdir(), 'korvel-desktop-'));
  const programs = new Set();
  t.after(async () => {
    for (const child of children.reverse()) {
      await (programs.has(child) ? stopProgram(child) : stopChild(child));
    }
    await rm(home, { recursive: true, force: true });
  });

  const x = await startXvfb(screen);
  children.push(x.process);
  const session = bus ? await startSessionBus() : null;
  if (session) children.push(session.process);
  const runtime = path.join(home, 'runtime');
  await mkdir(runtime, { mode: 0o700 });

  const env = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_DATA_HOME: path.join(home, '.local/share'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    XDG_RUNTIME_DIR: runtime,
    XDG_DATA_DIRS: '/usr/share',
    DISPLAY: x.display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    ...(session ? { DBUS_SESSION_BUS_ADDRESS: session.address } : {}),
    // WebKit's sandbox cannot run as root; tests run without it only then.
    ...(process.getuid?.() === 0 ? { WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1' } : {}),
  };

  /** Runs a tool of the X display (xwininfo, xprop, xdotool, import) and gives its output. */
  const x11 = async (command, ...args) => (await run(command, args, { env })).stdout;
  if (windowManager) children.push(await startWindowManager(env, x11));
  const compositorProcess = compositor ? await startCompositor(env, x11) : null;
  if (compositorProcess) children.push(compositorProcess);

  return {
    home,
    env,
    display: x.display,
    /** The processes of the X server and of the compositor (benches count their CPU too). */
    serverPids: [x.process.pid, ...(compositorProcess ? [compositorProcess.pid] : [])],
    x11,
    /**
     * Starts korvel-desktop; `script` runs in every page once it has loaded, `startScript`
     * (synchronous) before the page's own scripts; `serviceUrl` is the test's service, which the
     * pages reach in place of the built service address; `page` replaces the main window's page;
     * `under` is a command the program runs under (valgrind and its options); `cwd` is its
     * working folder; `program` another test build's executable.
     */
    launch({
      args = [],
      script,
      startScript = '',
      serviceUrl,
      page,
      extraEnv = {},
      under = [],
      cwd,
      program = executable,
    } = {}) {
      const childEnv = { ...env, ...extraEnv };
      // A variable given as undefined is left out (a bench's start without the tests' settings).
      for (const [name, value] of Object.entries(extraEnv)) if (value === undefined) delete childEnv[name];
      if (script !== undefined) childEnv.KORVEL_TEST_SCRIPT = wrapScript(script);
      childEnv.KORVEL_TEST_START_SCRIPT = `(() => { ${serviceStartScript(serviceUrl ?? NO_SERVICE_URL)} ${startScript} })();`;
      if (page !== undefined) childEnv.KORVEL_TEST_PAGE = page;
      const [command, ...rest] = [...under, program, ...args];
      // A process group of its own, so that its child processes can be waited for.
      const child = spawn(command, rest, {
        env: childEnv,
        cwd,
        stdio: ['ignore', 'pipe', 'pipe'],
        detached: true,
      });
      children.push(child);
      programs.add(child);
      return watchProgram(child);
    },
    /**
     * Makes a fake program of the test the default browser (a desktop entry in the test's
     * XDG data folder). Gives a function that reads the addresses it was asked to open.
     */
    async installFakeBrowser() {
      const opened = path.join(home, 'browser-opened.txt');
      const browser = path.join(home, 'fake-browser');
      await writeFile(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
      await chmod(browser, 0o755);
      const applications = path.join(env.XDG_DATA_HOME, 'applications');
      await mkdir(applications, { recursive: true });
      await writeFile(
        path.join(applications, 'fake-browser.desktop'),
        `[Desktop Entry]\nType=Application\nName=Fake browser\nExec=${browser} %u\n` +
          'MimeType=x-scheme-handler/http;x-scheme-handler/https;\n',
      );
      await mkdir(env.XDG_CONFIG_HOME, { recursive: true });
      await writeFile(
        path.join(env.XDG_CONFIG_HOME, 'mimeapps.list'),
        '[Default Applications]\n' +
          'x-scheme-handler/https=fake-browser.desktop\nx-scheme-handler/http=fake-browser.desktop\n',
      );
      return async () =>
        (await readFile(opened, 'utf8').catch(() => '')).split('\n').filter((line) => line !== '');
    },
    /** Takes a picture of the whole screen. */
    async screenshot(file) {
      await x11('import', '-window', 'root', file);
      return file;
    },
    /** Geometry of the top-level window titled `name`: { id, x, y, width, height }. */
    async windowGeometry(name) {
      const text = await x11('xwininfo', '-name', name);
      const number = (label) => Number(text.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
      return {
        id: text.match(/Window id: (0x[0-9a-f]+)/)[1],
        x: number('Absolute upper-left X'),
        y: number('Absolute upper-left Y'),
        width: number('Width'),
        height: number('Height'),
        mapped: /Map State: IsViewable/.test(text),
      };
    },
  };
}

// The test's script, with `report` and the failures of the script reported too.
function wrapScript(body) {
  return `(() => {
    const report = (value) => window.webkit.messageHandlers.korvelTestReport.postMessage(JSON.stringify(value === undefined ? null : value));
    const outcome = (promise) => Promise.resolve(promise).then((value) => ({ ok: value === undefined ? null : value }), (error) => ({ error: String(error) }));
    (async () => { ${body} })().catch((error) => report({ scriptError: String(error) }));
  })();`;
}

function watchProgram(child) {
  const stdout = [];
  const stderr = [];
  const reports = [];
  collectLines(child.stdout, stdout, (line) => {
    const found = line.match(/^\[report:([^\]]*)\] (.*)$/);
    if (found) reports.push({ window: found[1], value: JSON.parse(found[2]) });
  });
  collectLines(child.stderr, stderr);
  const exit = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return {
    pid: child.pid,
    stdout,
    stderr,
    /** The values of the first `count` reports (any window), once there are that many. */
    async reports(count = 1, { timeout = PATIENCE_MS } = {}) {
      await waitFor(() => reports.length >= count, {
        timeout,
        what: `${count} report(s) from the page`,
      });
      return reports.slice(0, count).map((entry) => entry.value);
    },
    /** Every report so far with its window label. */
    allReports: () => reports,
    /** Waits for the process to end: { code, signal, stderr }. */
    async exited({ timeout = PATIENCE_MS } = {}) {
      let timer;
      const result = await Promise.race([
        exit,
        new Promise(
          (_, reject) => (timer = setTimeout(() => reject(new Error('the program did not end')), timeout)),
        ),
      ]);
      clearTimeout(timer);
      return { ...result, stderr: stderr.join('\n') };
    },
    stop: () => stopProgram(child),
  };
}

/**
 * Starts the first-look watcher (host/tests/first_look.cpp) on the desktop; answers a function
 * that waits for what it saw of the next window mapped.
 */
export async function watchFirstLook(t, desktop) {
  const watcher = spawn(path.join(buildDir, 'host/tests/korvel-test-first-look'), [], {
    env: desktop.env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  t.after(() => watcher.kill());
  let output = '';
  watcher.stdout.setEncoding('utf8');
  watcher.stdout.on('data', (chunk) => (output += chunk));
  await waitFor(() => output.startsWith('ready\n'), { what: 'the watcher to be ready' });
  return async () =>
    JSON.parse(
      await waitFor(() => output.match(/^ready\n(.+)\n/)?.[1], {
        what: 'the first look of the window',
        timeout: PATIENCE_MS,
      }),
    );
}
