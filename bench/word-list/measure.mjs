// The word list with a large bank: a learner of the local service with `words` saved words
// (saved through the service). Measures the service's page request, then the word-bank tab in
// headless Chromium and in the real program under Xvfb (see page-measure.mjs for what the page
// measures).
//
//   node bench/word-list/measure.mjs [words] [requests] [--service-only]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { launchBrowser, openSignedInPage, startStaticServer, untilSplashEnds } from '../../e2e/browser/support/browser-harness.mjs';
import { startDesktop } from '../../e2e/desktop/harness.mjs';
import { signedInStartScript } from '../../e2e/desktop/signed-in-pages.mjs';
import { startLocalService } from '../../e2e/support/local-service.mjs';
import { createOnboardedLearner } from '../../e2e/support/onboarded-learner.mjs';
import { MEASURE_WORD_LIST } from './page-measure.mjs';

const numbers = process.argv.slice(2).filter((argument) => !argument.startsWith('--'));
const wordCount = Number(numbers[0] ?? 10000);
const requestCount = Number(numbers[1] ?? 500);
const serviceOnly = process.argv.includes('--service-only');
const LEVELS = ['a1', 'a2', 'b1', 'b2', 'c1', 'c2'];
const CONTEXTS = ['body', 'animal', 'artifact', 'communication', 'act', 'cognition'];
const IN_FLIGHT = 16;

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
    const answer = await fetch(`${serviceUrl}${pathOf(n)}`, { headers: { Authorization: `Bearer ${tokens.access_token}` } });
    await answer.arrayBuffer();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return `median ${ms(percentile(times, 0.5))}, p99 ${ms(percentile(times, 0.99))}, worst ${ms(times.at(-1))}`;
}

function describe(where, result) {
  const keys = (list) =>
    `handled worst ${ms(Math.max(...list.map((k) => k.handledMs)))}, to its frame worst ${ms(Math.max(...list.map((k) => k.toFrameMs)))}`;
  console.log(`${where}: tab to first page painted ${ms(result.firstPageMs)}`);
  console.log(`${where}: search keystroke over the first page: ${keys(result.keystrokes.firstPage)}`);
  console.log(`${where}: search keystroke over ${result.wordsLoaded} loaded words: ${keys(result.keystrokes.allLoaded)}`);
  console.log(`${where}: elements in the list: first page ${result.domNodes.firstPage}, at the end ${result.domNodes.end}`);
  const { frames } = result;
  console.log(
    `${where}: scrolling to the end, ${frames.count} frames: median ${ms(frames.median)}, p99 ${ms(frames.p99)}, ` +
      `worst ${ms(frames.worst)}, over 50 ms: ${frames.over50}`,
  );
}

async function inChromium(pages, serviceUrl, tokens) {
  const browser = await launchBrowser();
  try {
    const { page } = await openSignedInPage(browser, `${pages.url}/`, {
      serviceUrl,
      tokens,
      viewport: { width: 1280, height: 800 },
    });
    await untilSplashEnds(page);
    return await page.evaluate(`(async () => { ${MEASURE_WORD_LIST} })()`);
  } finally {
    await browser.close();
  }
}

async function inProgram(serviceUrl, tokens) {
  const cleanups = [];
  const desktop = await startDesktop({ after: (fn) => cleanups.push(fn) });
  try {
    const program = desktop.launch({
      startScript: signedInStartScript(serviceUrl, tokens),
      script: `
        if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
        report(await (async () => { ${MEASURE_WORD_LIST} })());
      `,
    });
    const [result] = await program.reports(1, { timeout: 900000 });
    if (result?.scriptError) throw new Error(result.scriptError);
    return result;
  } finally {
    for (const cleanup of cleanups.reverse()) await cleanup();
  }
}

const dataDir = await mkdtemp(path.join(tmpdir(), 'korvel-bench-word-list-'));
const pages = await startStaticServer();
const service = await startLocalService({ dataDir, browserOrigins: [pages.url] });
try {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  await fetch(`${service.url}/v1/preferences`, {
    method: 'PATCH',
    headers: { Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ helpGuideEnabled: false }),
  });
  const savingStart = performance.now();
  await saveWords(service.url, tokens);
  console.log(`${wordCount} words saved through the service in ${(performance.now() - savingStart) / 1000} s`);
  const pageCount = Math.ceil(wordCount / 20);
  const listPage = (query) => (n) => `/v1/user-vocabularies?page=${1 + ((n * 7919) % pageCount)}&limit=20${query}`;
  console.log(
    `service: a page of 20 at ${wordCount} words over ${requestCount} requests: ${await timeRequests(service.url, tokens, listPage(''))}`,
  );
  console.log(
    `service: the same with level and context filters: ${await timeRequests(service.url, tokens, listPage('&cefrLevel=b1&cefrLevel=b2&context=body&context=act'))}`,
  );
  console.log(
    `service: word statistics at ${wordCount} words: ${await timeRequests(service.url, tokens, () => '/v1/user-vocabularies/stats')}`,
  );
  if (!serviceOnly) {
    describe('chromium', await inChromium(pages, service.url, tokens));
    describe('program', await inProgram(service.url, tokens));
  }
} finally {
  await service.stop();
  await pages.close();
  await rm(dataDir, { recursive: true, force: true });
}
