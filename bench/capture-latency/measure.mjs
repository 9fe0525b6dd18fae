// Presses the capture shortcut 20 times (xdotool) and measures, for each press,
// how long until the capture panel is mapped (seen by an X client listening on
// the root window) and until its page has received the captured text. Prints the
// median and the worst of both.
import { spawn } from "node:child_process";
import { performance } from "node:perf_hooks";
import readline from "node:readline";
import {
  copyText,
  pressKeys,
  sleep,
  startCaptureDesktop,
} from "../../e2e/desktop/capture-support.mjs";

const runs = Number(process.argv[2] ?? 20);

// Map and unmap notifications of the root window's children, as they arrive.
function watchMaps(env) {
  const xev = spawn("xev", ["-root", "-event", "substructure"], {
    env,
    stdio: ["ignore", "pipe", "ignore"],
  });
  const listeners = new Set();
  let kind = null; // the notification whose second line comes next
  readline.createInterface({ input: xev.stdout }).on("line", (line) => {
    const at = performance.now();
    const header = /^(MapNotify|UnmapNotify) event/.exec(line);
    if (header) {
      kind = header[1];
      return;
    }
    const subject = /^\s+event 0x[0-9a-f]+, window (0x[0-9a-f]+)/.exec(line);
    if (kind && subject)
      for (const listener of listeners) listener(kind, subject[1], at);
    kind = null;
  });
  return {
    // The next notification of `kind` for any window: only the panel maps and
    // unmaps while the bench runs.
    next(kind) {
      return new Promise((resolve) => {
        const listener = (k, window, at) => {
          if (k === kind) {
            listeners.delete(listener);
            resolve(at);
          }
        };
        listeners.add(listener);
      });
    },
    stop: () => xev.kill(),
  };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// What the desktop helpers stop when the bench ends.
const cleanups = [];
const session = { after: (fn) => cleanups.push(fn) };
try {
  const { env, panel: page } = await startCaptureDesktop(session);
  const maps = watchMaps(env);
  await sleep(500);

  const mapped = [];
  const received = [];
  for (let i = 0; i < runs; i++) {
    const text = `latency sample ${i}`;
    await copyText(env, text);
    await sleep(1200); // let the watcher record it, as a copy made a while ago would be
    const shown = maps.next("MapNotify");
    const arrived = page.nextEvent();
    const start = performance.now();
    await pressKeys(env, "ctrl+shift+v");
    const mappedAt = await shown;
    const event = await arrived;
    if (event.payload.text !== text)
      throw new Error(`the page received ${JSON.stringify(event.payload)}`);
    mapped.push(mappedAt - start);
    received.push(event.receivedAt - start);
    const hidden = maps.next("UnmapNotify");
    await page.invoke("hide_capture_panel");
    await hidden;
    await sleep(200);
  }
  maps.stop();
  const row = (name, values) =>
    `${name.padEnd(34)} median ${median(values).toFixed(1).padStart(6)} ms   worst ${Math.max(
      ...values,
    )
      .toFixed(1)
      .padStart(6)} ms`;
  console.log(
    `capture latency over ${runs} presses (key press by xdotool, 1920x1080 Xvfb)`,
  );
  console.log(
    `first press (panel never shown yet): mapped after ${mapped[0].toFixed(1)} ms, text in the page after ${received[0].toFixed(1)} ms`,
  );
  console.log(row("key press -> panel mapped", mapped));
  console.log(row("key press -> text in the page", received));
} finally {
  for (const cleanup of cleanups) await cleanup();
}
