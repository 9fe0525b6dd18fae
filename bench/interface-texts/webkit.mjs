// Starts of the sign-in page in WebKitGTK, the program's web engine: its MiniBrowser driven
// through WebKitWebDriver on a private Xvfb screen, one new browser (and web process) per start.
// Everything started here is stopped again by PID in close().
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readdir, readFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { PATIENCE_MS, waitFor } from '../../e2e/desktop/harness.mjs';

const MINIBROWSER = process.env.KORVEL_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

async function freePort() {
  const server = createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  child.kill('SIGTERM');
  await once(child, 'exit');
}

/** Processes below `root` (itself included) as { pid, name }, from /proc. */
async function processTree(root) {
  const all = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => null);
    if (!stat) continue;
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    all.push({ pid: Number(entry), name, parent });
  }
  const tree = all.filter((process) => process.pid === root);
  for (let i = 0; i < tree.length; i += 1) tree.push(...all.filter((process) => process.parent === tree[i].pid));
  return tree;
}

/** The main-thread CPU time (ms) of the busiest web process below `root`: the page's. */
async function webProcessCpuMs(root) {
  let most = 0;
  for (const { pid, name } of await processTree(root)) {
    if (!name.startsWith('WebKitWebProces')) continue;
    const schedstat = await readFile(`/proc/${pid}/schedstat`, 'utf8').catch(() => '0');
    most = Math.max(most, Number(schedstat.split(' ')[0]) / 1e6);
  }
  return most;
}

/** In the page: resolves with [first contentful paint, heading found] once both are known. */
const SIGN_IN_TIMES = `
  const done = arguments[arguments.length - 1];
  let heading;
  const look = () => {
    const found = [...document.querySelectorAll('h1, h2, [role=heading]')].some(
      (element) => element.textContent.trim() === 'Sign in');
    if (found) heading = performance.now(); else setTimeout(look, 5);
  };
  look();
  new PerformanceObserver((list, observer) => {
    const paint = list.getEntriesByName('first-contentful-paint')[0];
    if (!paint) return;
    observer.disconnect();
    const answer = () => (heading === undefined ? setTimeout(answer, 5) : done([paint.startTime, heading]));
    answer();
  }).observe({ type: 'paint', buffered: true });
`;

export async function startWebKit() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  let reported = '';
  xvfb.stdio[3].setEncoding('utf8');
  xvfb.stdio[3].on('data', (chunk) => (reported += chunk));
  await waitFor(() => reported.includes('\n'), { what: 'Xvfb to report its display' });
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, DISPLAY: `:${reported.trim()}`, LANGUAGE: 'en_US', LANG: 'en_US.UTF-8' },
    stdio: 'ignore',
  });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body && JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(value)}`);
    return value;
  };
  await waitFor(() => fetch(`${base}/status`).then((response) => response.ok, () => false), {
    what: 'WebKitWebDriver',
  });

  return {
    figures: ['paintMs', 'headingMs', 'cpuMs'],
    async oneStart(server) {
      const { sessionId } = await call('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
            timeouts: { script: PATIENCE_MS, pageLoad: PATIENCE_MS },
          },
        },
      });
      try {
        await call('POST', `/session/${sessionId}/url`, { url: `${server.url}/login` });
        const [paintMs, headingMs] = await call('POST', `/session/${sessionId}/execute/async`, {
          script: SIGN_IN_TIMES,
          args: [],
        });
        return { paintMs, headingMs, cpuMs: await webProcessCpuMs(driver.pid) };
      } finally {
        await call('DELETE', `/session/${sessionId}`);
      }
    },
    async close() {
      await stop(driver);
      await stop(xvfb);
    },
  };
}
