// The two windows share the offline lists in local storage; their updates and drains are kept
// apart by the web engine's named locks. This checks, in the real program's page, that the
// engine has them and that a lock held by one page of the origin holds off another page (a
// frame of the same origin stands in for the second window).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startDesktop } from './harness.mjs';

test("a named lock held by one page of the app's origin keeps another page waiting", async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    script: `
      if (!navigator.locks) {
        report({ locks: false });
        return;
      }
      const frame = document.createElement('iframe');
      frame.src = location.origin + '/index.html';
      const loaded = new Promise((resolve) => frame.addEventListener('load', resolve, { once: true }));
      document.body.append(frame);
      await loaded;
      // Each page holds the lock a while; the times say whether the two holds overlapped.
      const hold = (locks) =>
        locks.request('korvel-test-shared-lock', { mode: 'exclusive' }, async () => {
          const start = performance.timeOrigin + performance.now();
          await new Promise((resolve) => setTimeout(resolve, 300));
          return { start, end: performance.timeOrigin + performance.now() };
        });
      const [page, other] = await Promise.all([hold(navigator.locks), hold(frame.contentWindow.navigator.locks)]);
      report({ locks: true, frameOrigin: frame.contentWindow.location.origin, page, other });`,
  });
  const [result] = await program.reports(1);
  assert.equal(result.locks, true, 'the engine has named locks');
  assert.equal(result.frameOrigin, 'korvel-app://localhost');
  const [first, second] = [result.page, result.other].sort((a, b) => a.start - b.start);
  assert.ok(second.start >= first.end - 1, `the holds overlapped: ${JSON.stringify(result)}`);
});
