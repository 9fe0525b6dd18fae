// What the quick-capture desktop tests share: the X tools that stand in for the
// learner (xclip copies, xdotool presses keys, xwininfo finds windows) and a small
// status-notifier watcher that receives the tray icon and reads and clicks its
// menu over D-Bus (com.canonical.dbusmenu), as a desktop's tray would.
import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import { performance } from 'node:perf_hooks';
import { promisify } from 'node:util';
import path from 'node:path';
import dbus from 'dbus-next';

const run = promisify(execFile);
const { Message, Variant } = dbus;

export const buildDir = process.env.KORVEL_BUILD_DIR ?? path.resolve('build-test');
export const secretClipboardOwner = path.join(buildDir, 'host/capture/korvel-test-secret-clipboard');
export const keyGrabber = path.join(buildDir, 'host/capture/korvel-test-key-grabber');

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Calls `probe` every `interval` ms until it answers something truthy; fails with
// `what` after `timeout` ms.
export async function waitFor(what, probe, { timeout = 10000, interval = 50 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

// ---- the learner's hands -------------------------------------------------------------

// Puts `text` on the clipboard. xclip stays in the background as the owner until
// the next copy takes over.
export async function copyText(env, text) {
  const xclip = spawn('xclip', ['-selection', 'clipboard'], { env, stdio: ['pipe', 'ignore', 'ignore'] });
  xclip.stdin.end(text);
  await once(xclip, 'exit');
}

// Puts `text` on the clipboard marked secret, as a password manager does. Answers
// the owner process (it ends when the clipboard is taken over).
export async function copySecret(env, text) {
  const owner = spawn(secretClipboardOwner, [text], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    owner.stdout.once('data', resolve);
    owner.once('exit', (code) => reject(new Error(`the secret clipboard owner ended with ${code}`)));
  });
  return owner;
}

// Another program that holds a key combination, e.g. grabKey(env, 'k', 'control', 'alt').
// Answers the process; end it with kill().
export async function grabKey(env, keysym, ...modifiers) {
  const grabber = spawn(keyGrabber, [keysym, ...modifiers], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    grabber.stdout.once('data', resolve);
    grabber.once('exit', (code) => reject(new Error(`the key grabber ended with ${code}`)));
  });
  return grabber;
}

export async function pressKeys(env, keys) {
  await run('xdotool', ['key', '--clearmodifiers', keys], { env });
}

// Holds `keys` down and lets go only after `holdMs`.
export async function holdKeys(env, keys, holdMs) {
  await run('xdotool', ['keydown', keys], { env });
  await sleep(holdMs);
  await run('xdotool', ['keyup', keys], { env });
}

// ---- windows ----------------------------------------------------------------------------

// Every window below the root: id, title, size and position on the screen.
export async function listWindows(env) {
  const { stdout } = await run('xwininfo', ['-root', '-tree'], { env });
  const windows = [];
  const line = /^\s+(0x[0-9a-f]+) "(.*)":.*?\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+?(-?\d+)\+?(-?\d+)\s*$/;
  for (const text of stdout.split('\n')) {
    const m = line.exec(text);
    if (m) windows.push({ id: m[1], title: m[2], width: +m[3], height: +m[4], x: +m[5], y: +m[6] });
  }
  return windows;
}

export async function isViewable(env, id) {
  const { stdout } = await run('xwininfo', ['-id', id], { env });
  return /Map State:\s+IsViewable/.test(stdout);
}

// The capture panel's window (680 logical pixels wide, titled "Korvel"), if it exists.
export async function findCapturePanel(env) {
  const windows = await listWindows(env);
  return windows.find((w) => w.title === 'Korvel' && w.width === 680) ?? null;
}

// Waits until the capture panel is on the screen; answers its geometry.
export async function waitForShownPanel(env, options) {
  return waitFor(
    'the capture panel on the screen',
    async () => {
      const panel = await findCapturePanel(env);
      return panel && (await isViewable(env, panel.id)) ? panel : null;
    },
    options,
  );
}

// ---- the tray over D-Bus ----------------------------------------------------------------

const watcherName = 'org.kde.StatusNotifierWatcher';
const watcherPath = '/StatusNotifierWatcher';

// Owns the status-notifier watcher's name on the session bus and records the tray
// icons that register with it. Start it before the program.
export async function startTrayWatcher() {
  const bus = dbus.sessionBus();
  const items = [];
  const properties = () => ({
    RegisteredStatusNotifierItems: new Variant('as', items.map((i) => i.service + i.path)),
    IsStatusNotifierHostRegistered: new Variant('b', true),
    ProtocolVersion: new Variant('i', 0),
  });
  bus.addMethodHandler((msg) => {
    if (msg.path !== watcherPath) return false;
    if (msg.interface === watcherName && msg.member === 'RegisterStatusNotifierItem') {
      const named = msg.body[0];
      items.push(named.startsWith('/') ? { service: msg.sender, path: named } : { service: named, path: '/StatusNotifierItem' });
      bus.send(Message.newMethodReturn(msg));
      return true;
    }
    if (msg.interface === watcherName && msg.member === 'RegisterStatusNotifierHost') {
      bus.send(Message.newMethodReturn(msg));
      return true;
    }
    if (msg.interface === 'org.freedesktop.DBus.Properties' && msg.member === 'Get') {
      const value = properties()[msg.body[1]];
      bus.send(value ? Message.newMethodReturn(msg, 'v', [value]) : Message.newError(msg, 'org.freedesktop.DBus.Error.UnknownProperty'));
      return true;
    }
    if (msg.interface === 'org.freedesktop.DBus.Properties' && msg.member === 'GetAll') {
      bus.send(Message.newMethodReturn(msg, 'a{sv}', [properties()]));
      return true;
    }
    return false;
  });
  await bus.requestName(watcherName, dbus.NameFlag.DO_NOT_QUEUE);

  return {
    // The tray menu of the first icon that registers.
    async trayMenu(timeout = 15000) {
      const item = await waitFor('the tray icon to register', () => items[0], { timeout });
      const props = await bus.call(
        new Message({
          destination: item.service,
          path: item.path,
          interface: 'org.freedesktop.DBus.Properties',
          member: 'Get',
          signature: 'ss',
          body: ['org.kde.StatusNotifierItem', 'Menu'],
        }),
      );
      return new TrayMenu(bus, item.service, props.body[0].value);
    },
    async close() {
      await bus.releaseName(watcherName).catch(() => {});
      bus.disconnect();
    },
  };
}

// The menu as a tray host sees it. Labels come as dbusmenu writes them: "_" marks a
// mnemonic, so a literal underscore arrives doubled and is undone here.
class TrayMenu {
  constructor(bus, service, menuPath) {
    this.bus = bus;
    this.service = service;
    this.path = menuPath;
  }

  call(member, signature, body) {
    return this.bus.call(
      new Message({ destination: this.service, path: this.path, interface: 'com.canonical.dbusmenu', member, signature, body }),
    );
  }

  // Entries top to bottom: { itemId, label, enabled, separator }.
  async entries() {
    const reply = await this.call('GetLayout', 'iias', [0, -1, []]);
    const [, [, , children]] = reply.body;
    return children.map((child) => {
      const [itemId, props] = child.value;
      const separator = props.type?.value === 'separator';
      return {
        itemId,
        separator,
        label: separator ? '' : (props.label?.value ?? '').replace(/__/g, '\u0000').replace(/_/g, '').replace(/\u0000/g, '_'),
        enabled: props.enabled?.value ?? true,
      };
    });
  }

  async labels() {
    return (await this.entries()).map((e) => (e.separator ? '---' : e.label));
  }

  // Waits until the menu's labels satisfy `check`; answers them.
  async waitForLabels(what, check, timeout = 10000) {
    return waitFor(what, async () => {
      const labels = await this.labels();
      return check(labels) ? labels : null;
    }, { timeout });
  }

  // Clicks the entry at `position` (counting the separator), as the tray would.
  async click(position) {
    const entry = (await this.entries())[position];
    await this.call('Event', 'isvu', [entry.itemId, 'clicked', new Variant('i', 0), Math.floor(Date.now() / 1000)]);
  }
}

// ---- the program and its pages ------------------------------------------------------------

export const programPath = path.join(buildDir, 'host/korvel-desktop');

// A fresh desktop for one test: Xvfb on a display it picks itself, and empty
// home, configuration, data and runtime folders.
export async function startDisplay() {
  const home = await mkdtemp(path.join(os.tmpdir(), 'korvel-capture-'));
  const runtime = path.join(home, 'runtime');
  await mkdir(runtime, { mode: 0o700 });
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-noreset', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  const env = {
    ...process.env,
    DISPLAY: `:${number}`,
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_RUNTIME_DIR: runtime,
    XDG_SESSION_TYPE: 'x11',
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    NO_AT_BRIDGE: '1',
    GDK_BACKEND: 'x11',
  };
  delete env.WAYLAND_DISPLAY;
  return {
    env,
    home,
    settingsFile: path.join(home, 'config', 'app.korvel.desktop', 'desktop-settings.json'),
    async stop() {
      xvfb.kill();
      await once(xvfb, 'exit').catch(() => {});
      await rm(home, { recursive: true, force: true });
    },
  };
}

// Starts the program on `display`. Its pages get a remote: `page(label)` gives an
// object whose `invoke(command, args)` runs a bridge command in that window's page
// and whose `events` collects the `clipboard-capture` events the page received.
export async function startProgram(display) {
  const remote = await startPageRemote();
  const program = spawn(programPath, [], {
    env: { ...display.env, KORVEL_TEST_SCRIPT: remote.script },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  program.stderr.on('data', (chunk) => (stderr += chunk));
  program.stdout.resume();
  const exited = new Promise((resolve) => program.once('exit', (code, signal) => resolve({ code, signal })));
  return {
    process: program,
    exited,
    stderr: () => stderr,
    page: (label) => remote.page(label),
    async stop() {
      if (program.exitCode === null && program.signalCode === null) program.kill();
      await exited;
      await remote.close();
    },
  };
}

// A small HTTP server on the loopback that the test script in every page polls for
// bridge calls to make, and to which it reports results and events.
async function startPageRemote() {
  const pages = new Map();
  const pageOf = (label) => {
    if (!pages.has(label)) pages.set(label, { queue: [], waiting: null, pending: new Map(), events: [], nextId: 1 });
    return pages.get(label);
  };
  const server = http.createServer(async (request, response) => {
    response.setHeader('Access-Control-Allow-Origin', '*');
    response.setHeader('Access-Control-Allow-Headers', 'content-type');
    const url = new URL(request.url, 'http://127.0.0.1');
    const page = pageOf(url.searchParams.get('label') ?? '');
    if (request.method === 'OPTIONS') return response.end();
    if (url.pathname === '/next') {
      page.ready = true;
      if (page.queue.length > 0) return response.end(JSON.stringify(page.queue.shift()));
      page.waiting = response;
      request.once('close', () => page.waiting === response && (page.waiting = null));
      return;
    }
    let body = '';
    for await (const chunk of request) body += chunk;
    const message = JSON.parse(body);
    if (url.pathname === '/result') page.pending.get(message.id)?.(message);
    if (url.pathname === '/event') page.events.push({ ...message, receivedAt: performance.now() });
    response.end();
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const base = `http://127.0.0.1:${server.address().port}`;
  const script = `(async () => {
    if (!window.hostBridge) return;
    const label = hostBridge.window.getCurrentWindow().label;
    const post = (what, body) => fetch('${base}/' + what + '?label=' + label, { method: 'POST', body: JSON.stringify(body) });
    await hostBridge.event.listen('clipboard-capture', (e) => post('event', { payload: e.payload }));
    for (;;) {
      let call;
      try { call = await (await fetch('${base}/next?label=' + label)).json(); } catch { await new Promise((r) => setTimeout(r, 200)); continue; }
      hostBridge.core.invoke(call.command, call.args).then(
        (value) => post('result', { id: call.id, ok: true, value }),
        (error) => post('result', { id: call.id, ok: false, error: String(error) }));
    }
  })();`;
  return {
    script,
    page(label) {
      const page = pageOf(label);
      return {
        events: page.events,
        ready: () => page.ready === true,
        invoke(command, args = {}) {
          const call = { id: page.nextId++, command, args };
          const answer = new Promise((resolve, reject) =>
            page.pending.set(call.id, (m) => (m.ok ? resolve(m.value) : reject(new Error(m.error)))),
          );
          if (page.waiting) {
            page.waiting.end(JSON.stringify(call));
            page.waiting = null;
          } else {
            page.queue.push(call);
          }
          return answer;
        },
      };
    },
    async close() {
      for (const page of pages.values()) page.waiting?.end('{}');
      server.closeAllConnections();
      server.close();
    },
  };
}
