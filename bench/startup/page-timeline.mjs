// Where the main window's page spends its start: runs the test build's program (which takes a
// start script) N times and prints, in ms from the page's navigation start, when the entry's
// document was parsed, when the root element first got content, when the launch splash was
// put in and when its first frame was drawn, with each script the page loaded.
//   RUNS=3 KORVEL_BUILD_DIR=build-test node --test bench/startup/page-timeline.mjs
import { test } from 'node:test';
import { startDesktop } from '../../e2e/desktop/harness.mjs';

const runs = Number(process.env.RUNS ?? '3');

// Reports once the splash has drawn its first frame, from the main window's page only.
const startScript = `
  const marks = {};
  const at = (name) => { if (marks[name] === undefined) marks[name] = Math.round(performance.now()); };
  at('documentStart');
  document.addEventListener('DOMContentLoaded', () => at('parsed'), { once: true });
  window.addEventListener('load', () => at('loaded'), { once: true });
  const frames = [];
  const tick = (time) => { frames.push(Math.round(time)); if (marks.splashFramed === undefined) requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  const observer = new MutationObserver(() => {
    if (document.getElementById('root')?.firstChild) at('rootContent');
    if (!document.querySelector('[data-launch-splash]')) return;
    at('splashInserted');
    observer.disconnect();
    requestAnimationFrame(() => requestAnimationFrame(() => {
      at('splashFramed');
      const scripts = performance.getEntriesByType('resource')
        .filter((entry) => /\\.(js|css|woff2)/.test(entry.name))
        .map((entry) => [entry.name.replace(/^.*\\//, ''), Math.round(entry.startTime), Math.round(entry.responseEnd)]);
      window.webkit.messageHandlers.korvelTestReport.postMessage(JSON.stringify({ origin: performance.timeOrigin, marks, scripts, frames }));
    }));
  });
  observer.observe(document, { childList: true, subtree: true });
`;

test('page timeline', { timeout: 600000 }, async (t) => {
  for (let run = 1; run <= runs; run += 1) {
    await t.test(`run ${run}`, async (t) => {
      const desktop = await startDesktop(t);
      const exec = Date.now();
      const program = desktop.launch({ startScript });
      const [{ origin, marks, scripts, frames }] = await program.reports(1);
      console.log(`run ${run}: navigation start ${Math.round(origin - exec)} ms after exec; ${JSON.stringify(marks)}`);
      console.log(`   frames: ${frames.join(' ')}`);
      for (const [name, start, end] of scripts) console.log(`   ${name} ${start}→${end}`);
    });
  }
});
