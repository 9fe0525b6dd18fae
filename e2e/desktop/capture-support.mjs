// What the quick-capture desktop tests share: the X tools that stand in for the
// learner (xclip copies, xdotool presses keys, xwininfo finds windows) and a small
// status-notifier watcher that receives the tray icon and reads and clicks its
// menu over D-Bus (com.canonical.dbusmenu), as a desktop's tray would.
import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdir, writeFile } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { createInterface } from 'node:readline';
import { promisify } from 'node:util';
import dbus from 'dbus-next';
import { buildDir, PATIENCE_MS, startDesktop, waitFor } from './harness.mjs';

export { buildDir, waitFor };

const run = promisify(execFile);
const { Message, Variant } = dbus;

export const secretClipboardOwner = path.join(buildDir, 'host/capture/korvel-test-secret-clipboard');
export const keyGrabber = path.join(buildDir, 'host/capture/korvel-test-key-grabber');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the learner's hands -------------------------------------------------------------

// Puts `text` on the clipboard. xclip stays in the background as the owner until
// the next copy takes over.
export async function copyText(env, text) {
  const xclip = spawn('xclip', ['-selection', 'clipboard'], {
    env,
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  xclip.stdin.end(text);
  await once(xclip, 'exit');
  // xclip takes the selection just before it forks and the parent exits, but the request
  // can still sit in the child's unflushed buffer: a shortcut pressed now may find the old
  // clipboard. Read it back until the text is really there.
  await waitFor(
    async () => {
      const { stdout } = await run('xclip', ['-o', '-selection', 'clipboard'], { env }).catch(() => ({
        stdout: null,
      }));
      return stdout === text;
    },
    { what: 'the copied text on the clipboard' },
  );
}

// Puts `text` on the clipboard marked secret, as a password manager does. Answers
// the owner process (it ends when the clipboard is taken over); its `given` lists
// what readers have asked it for so far, "hint" or "text", in order.
export async function copySecret(env, text) {
  const owner = spawn(secretClipboardOwner, [text], {
    env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  owner.given = [];
  await new Promise((resolve, reject) => {
    createInterface({ input: owner.stdout }).on('line', (line) =>
      line === 'ready' ? resolve() : owner.given.push(line),
    );
    owner.once('exit', (code) => reject(new Error(`the secret clipboard owner ended with ${code}`)));
  });
  return owner;
}

// Another program that holds a key combination, e.g. grabKey(env, 'k', 'control', 'alt').
// Answers the process; end it with kill().
export async function grabKey(env, keysym, ...modifiers) {
  const grabber = spawn(keyGrabber, [keysym, ...modifiers], {
    env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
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
    if (m)
      windows.push({
        id: m[1],
        title: m[2],
        width: +m[3],
        height: +m[4],
        x: +m[5],
        y: +m[6],
      });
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

// How many pixels of the panel may go on changing in a settled picture of it: its badge
// and close control pulse while nobody is signed in (about 1,300 pixels of the 680 by 120
// and more of a painted panel).
export const PANEL_PULSE_PIXELS = 2000;

// A picture of the panel alone, with the pointer moved off it first (no hover).
export async function panelPicture(desktop, file) {
  await desktop.x11('xdotool', 'mousemove', '0', '0');
  const panel = await waitForShownPanel(desktop.env);
  await desktop.x11(
    'import',
    '-window',
    'root',
    '-crop',
    `${panel.width}x${panel.height}+${panel.x}+${panel.y}`,
    '+repage',
    file,
  );
  return file;
}

// Waits until the capture panel is on the screen (and, given `at`, at that
// position: the move may land just after the map); answers its geometry.
export async function waitForShownPanel(env, { at, ...options } = {}) {
  return waitFor(
    async () => {
      // A window that goes away while xwininfo reads it fails the query: not shown yet.
      const panel = await findCapturePanel(env).catch(() => null);
      if (!panel || (at && (panel.x !== at[0] || panel.y !== at[1]))) return null;
      return (await isViewable(env, panel.id).catch(() => false)) ? panel : null;
    },
    { what: 'the capture panel on the screen', ...options },
  );
}

/** How many pixels of the picture `file` are pure black (a transparent window without a compositor). */
export async function blackPixels(file) {
  const { stdout } = await run('convert', [
    file,
    '-fill',
    'white',
    '+opaque',
    'black',
    '-format',
    '%[fx:w*h*(1-mean)]',
    'info:',
  ]);
  return Math.round(Number(stdout));
}

// ---- the tray over D-Bus ----------------------------------------------------------------

const watcherName = 'org.kde.StatusNotifierWatcher';
const watcherPath = '/StatusNotifierWatcher';

// Owns the status-notifier watcher's name on the session bus and records the tray
// icons that register with it. Start it before the program.
export async function startTrayWatcher(env) {
  const bus = dbus.sessionBus({ busAddress: env.DBUS_SESSION_BUS_ADDRESS });
  bus.on('error', () => {}); // the bus may end before the watcher does
  const items = [];
  const properties = () => ({
    RegisteredStatusNotifierItems: new Variant(
      'as',
      items.map((i) => i.service + i.path),
    ),
    IsStatusNotifierHostRegistered: new Variant('b', true),
    ProtocolVersion: new Variant('i', 0),
  });
  bus.addMethodHandler((msg) => {
    if (msg.path !== watcherPath) return false;
    if (msg.interface === watcherName && msg.member === 'RegisterStatusNotifierItem') {
      const named = msg.body[0];
      items.push(
        named.startsWith('/')
          ? { service: msg.sender, path: named }
          : { service: named, path: '/StatusNotifierItem' },
      );
      bus.send(Message.newMethodReturn(msg));
      return true;
    }
    if (msg.interface === watcherName && msg.member === 'RegisterStatusNotifierHost') {
      bus.send(Message.newMethodReturn(msg));
      return true;
    }
    if (msg.interface === 'org.freedesktop.DBus.Properties' && msg.member === 'Get') {
      const value = properties()[msg.body[1]];
      bus.send(
        value
          ? Message.newMethodReturn(msg, 'v', [value])
          : Message.newError(msg, 'org.freedesktop.DBus.Error.UnknownProperty'),
      );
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
    async trayMenu(timeout = PATIENCE_MS) {
      const item = await waitFor(() => items[0], {
        timeout,
        what: 'the tray icon to register',
      });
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
    // The bus may be gone already, so nothing here waits for it.
    close() {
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
      new Message({
        destination: this.service,
        path: this.path,
        interface: 'com.canonical.dbusmenu',
        member,
        signature,
        body,
      }),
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
        label: separator
          ? ''
          : (props.label?.value ?? '')
              .replace(/__/g, '\u0000')
              .replace(/_/g, '')
              .replace(/\u0000/g, '_'),
        enabled: props.enabled?.value ?? true,
      };
    });
  }

  async labels() {
    return (await this.entries()).map((e) => (e.separator ? '---' : e.label));
  }

  // Waits until the menu's labels satisfy `check`; answers them.
  async waitForLabels(what, check, timeout = PATIENCE_MS) {
    return waitFor(
      async () => {
        const labels = await this.labels();
        return check(labels) ? labels : null;
      },
      { timeout, what },
    );
  }

  // Clicks the entry labelled `label`, as the tray would. The program builds the menu again when
  // the history changes, which gives its entries new ids: an id gone between reading the menu and
  // clicking is read again.
  async click(label) {
    for (let attempt = 1; ; attempt += 1) {
      const entry = (await this.entries()).find((e) => e.label === label);
      if (!entry) throw new Error(`the menu has no entry "${label}"`);
      try {
        await this.call('Event', 'isvu', [
          entry.itemId,
          'clicked',
          new Variant('i', 0),
          Math.floor(Date.now() / 1000),
        ]);
        return;
      } catch (error) {
        // An entry that ends the program may end it before the answer.
        if (/disconnected from message bus without replying/.test(error.message)) return;
        if (!/does not refer to a menu item/.test(error.message) || attempt === 5) throw error;
      }
    }
  }
}

// ---- the program and its pages ------------------------------------------------------------

// The program on a private desktop (harness.mjs) with the tray watched and a remote
// in every page: `page(label)` gives an object whose `invoke(command, args)` runs a
// bridge command in that window's page (the command "page-eval" with { expression }
// answers the value of a script expression there instead) and whose `events` collects the
// `clipboard-capture` and `quit-onboarding` events the page received
// ({ event, payload }). `t` is the test (or anything with `after(fn)`) that ends
// it all; `compositor` adds one to the desktop, `under` is a command the program runs under.
export async function startCaptureDesktop(
  t,
  { settings, windowManager = false, compositor = false, under } = {},
) {
  const desktop = await startDesktop(t, { windowManager, compositor });
  if (settings !== undefined) {
    await mkdir(path.dirname(settingsFile(desktop)), { recursive: true });
    await writeFile(settingsFile(desktop), JSON.stringify(settings));
  }
  const remote = await startPageRemote();
  t.after(() => remote.close());
  const watcher = await startTrayWatcher(desktop.env);
  t.after(() => watcher.close());
  const program = desktop.launch({ script: remote.script, under });
  // What the program said tells why its tray icon never came (it ended, or it is waiting).
  const menu = await watcher.trayMenu().catch((error) => {
    error.message += `\nthe program's output:\n${[...program.stdout, ...program.stderr].join('\n')}`;
    throw error;
  });
  const panel = remote.page('capture');
  await waitFor(() => panel.ready(), { what: 'the capture panel page' });
  return {
    desktop,
    env: desktop.env,
    program,
    menu,
    main: remote.page('main'),
    panel,
    page: remote.page,
  };
}

// The capture that reached the panel page: still pending, or already taken by the capture
// view, which takes the pending capture when it mounts and opens /capture with its text.
export async function takenCapture(panel) {
  // The page takes the pending capture itself at load and then opens the capture view;
  // between the two neither shows it, so ask until one does.
  return waitFor(
    async () => {
      const pending = await panel.invoke('take_pending_capture');
      if (pending) return pending;
      const opened = new URL(await panel.invoke('page-location'), 'http://page');
      if (opened.pathname !== '/capture' || !opened.searchParams.has('text')) return null;
      return {
        text: opened.searchParams.get('text'),
        sourceUrl: opened.searchParams.get('sourceUrl'),
      };
    },
    { what: "the capture to reach the panel's page" },
  );
}

export const settingsFile = (desktop) =>
  path.join(desktop.home, '.config/app.korvel.desktop/desktop-settings.json');

// A small HTTP server on the loopback that the test script in every page polls for
// bridge calls to make, and to which it reports results and events.
export async function startPageRemote() {
  const pages = new Map();
  const pageOf = (label) => {
    if (!pages.has(label))
      pages.set(label, {
        queue: [],
        waiting: null,
        pending: new Map(),
        events: [],
        nextId: 1,
      });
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
    if (url.pathname === '/event') {
      page.events.push({ ...message, receivedAt: performance.now() });
      page.onEvent?.();
    }
    response.end();
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const base = `http://127.0.0.1:${server.address().port}`;
  const script = `
    if (!window.hostBridge) return;
    const label = hostBridge.window.getCurrentWindow().label;
    const post = (what, body) => fetch('${base}/' + what + '?label=' + label, { method: 'POST', body: JSON.stringify(body) });
    for (const name of ['clipboard-capture', 'quit-onboarding']) {
      await hostBridge.event.listen(name, (e) => post('event', { event: name, payload: e.payload }));
    }
    for (;;) {
      let call;
      try { call = await (await fetch('${base}/next?label=' + label)).json(); } catch { await new Promise((r) => setTimeout(r, 200)); continue; }
      // Not bridge commands: where the page's router stands, and the value of an expression in the page.
      const run = call.command === 'page-location'
        ? Promise.resolve(location.pathname + location.search)
        : call.command === 'page-eval'
          ? Promise.resolve().then(() => (0, eval)(call.args.expression))
          : hostBridge.core.invoke(call.command, call.args);
      run.then(
        (value) => post('result', { id: call.id, ok: true, value }),
        (error) => post('result', { id: call.id, ok: false, error: String(error) }));
    }`;
  return {
    script,
    page(label) {
      const page = pageOf(label);
      return {
        events: page.events,
        ready: () => page.ready === true,
        // Resolves with the next event the page receives.
        nextEvent: () =>
          new Promise((resolve) => {
            const count = page.events.length;
            page.onEvent = () => page.events.length > count && resolve(page.events.at(-1));
          }),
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
