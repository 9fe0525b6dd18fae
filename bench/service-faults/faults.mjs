// Acknowledged writes must survive a kill -9 of the service, and no write may be stored twice.
// Each writer saves words whose lemmas are unique to the run ("w<round>-<writer>-<n>"); a save
// answered 2xx is acknowledged. After each kill the service is started again on the same data
// folder and the word bank is read whole.
import { mkdtempSync, rmSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { registerLearner, startLocalService } from '../../e2e/support/local-service.mjs';
import { loadAverage } from '../support.mjs';

// node faults.mjs [writers] [kill rounds] (default 200 and 3); as many slow clients as writers.
const WRITERS = Number(process.argv[2] ?? 200);
const KILL_ROUNDS = Number(process.argv[3] ?? 3);
const SLOW_CLIENTS = WRITERS;
const SLOW_LIMIT_MS = 1000;
const dataDir = mkdtempSync(join(tmpdir(), 'korvel-faults-'));

async function save(url, token, lemma) {
  try {
    const answer = await fetch(`${url}/v1/vocabularies`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        language: 'en',
        lemma,
        partOfSpeech: 'noun',
        definition: `the word ${lemma}`,
        sourceText: `A passage with ${lemma} in it.`,
      }),
    });
    await answer.arrayBuffer();
    return answer.status >= 200 && answer.status < 300;
  } catch {
    return false; // the service went away mid-request: not acknowledged
  }
}

// Every lemma in the word bank, with how often it appears.
async function storedLemmas(url, token) {
  const seen = new Map();
  for (let page = 1; ; page++) {
    const answer = await fetch(`${url}/v1/user-vocabularies?page=${page}&limit=100`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    if (answer.status !== 200) throw new Error(`listing page ${page} answered ${answer.status}`);
    const { data } = await answer.json();
    for (const word of data) seen.set(word.vocabulary.lemma, (seen.get(word.vocabulary.lemma) ?? 0) + 1);
    if (data.length < 100) return seen;
  }
}

// `writers` concurrent writers, each saving one word after another until `stop()` or `perWriter` saves.
function burst(url, token, round, { writers, perWriter = Infinity }) {
  const acknowledged = new Set();
  let stopped = false;
  const done = Promise.all(
    Array.from({ length: writers }, async (_, writer) => {
      for (let n = 0; n < perWriter && !stopped; n++) {
        const lemma = `w${round}-${writer}-${n}`;
        if (await save(url, token, lemma)) acknowledged.add(lemma);
      }
    }),
  );
  return { acknowledged, done, stop: () => (stopped = true) };
}

function check(label, acknowledged, stored, expectedRows) {
  const lost = [...acknowledged].filter((lemma) => !stored.has(lemma)).length;
  const doubled = [...stored.values()].filter((count) => count > 1).length;
  const rows = [...stored.values()].reduce((sum, count) => sum + count, 0);
  console.log(
    `${label.padEnd(22)} acknowledged ${String(acknowledged.size).padStart(5)}  rows ${String(rows).padStart(6)}` +
      `  (expected at least ${expectedRows})  lost ${lost}  doubled ${doubled}`,
  );
  return { lost, doubled };
}

let service = await startLocalService({ dataDir });
const tokens = await registerLearner(service.url, 'faults');
const everyAcknowledged = new Set();
let totals = { lost: 0, doubled: 0 };
const add = (figures) =>
  (totals = { lost: totals.lost + figures.lost, doubled: totals.doubled + figures.doubled });

console.log(
  `korvel-service under faults: ${WRITERS} concurrent writers, ${KILL_ROUNDS} kill -9 rounds (load ${await loadAverage()})`,
);
const started = performance.now();
const calm = burst(service.url, tokens.access_token, 0, { writers: WRITERS, perWriter: 5 });
await calm.done;
for (const lemma of calm.acknowledged) everyAcknowledged.add(lemma);
const calmSeconds = (performance.now() - started) / 1000;
add(
  check(
    'concurrent writers',
    everyAcknowledged,
    await storedLemmas(service.url, tokens.access_token),
    everyAcknowledged.size,
  ),
);
console.log(`${''.padEnd(22)} ${(calm.acknowledged.size / calmSeconds).toFixed(0)} saves/s`);

for (let round = 1; round <= KILL_ROUNDS; round++) {
  const writing = burst(service.url, tokens.access_token, round, { writers: WRITERS });
  // Kill once the burst is well under way: a few hundred writes acknowledged.
  while (writing.acknowledged.size < 300) await new Promise((resolve) => setTimeout(resolve, 5));
  process.kill(service.pid, 'SIGKILL');
  await service.stopped;
  writing.stop();
  await writing.done;
  for (const lemma of writing.acknowledged) everyAcknowledged.add(lemma);
  service = await startLocalService({ dataDir, port: service.port });
  const stored = await storedLemmas(service.url, tokens.access_token);
  add(check(`kill -9, round ${round}`, everyAcknowledged, stored, everyAcknowledged.size));
}
// Slow clients, none with a token: each sends the start of a request and then trickles the
// rest, never ending it. A learner's request made while they are connected must be answered
// within a second.
const post = 'POST /v1/vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n';
const SLOW_KINDS = [
  {
    label: 'slow clients',
    start: 'GET /v1/user-vocabularies HTTP/1.1\r\nHost: 127.0.0.1\r\n',
    drip: 'X-Slow: 1\r\n',
    everyMs: 2000,
  },
  {
    label: 'large bodies',
    start: `${post}Content-Length: 1000000\r\n\r\n{"lemma":"`,
    drip: 'x',
    everyMs: 1000,
  },
  {
    label: 'chunked bodies',
    start: `${post}Transfer-Encoding: chunked\r\n\r\n`,
    drip: '1\r\nx\r\n',
    everyMs: 1000,
  },
  {
    label: '100-continue bodies',
    start: `${post}Content-Length: 100000\r\nExpect: 100-continue\r\n\r\n`,
    drip: 'x',
    everyMs: 1000,
  },
];

async function slowClientRound(port, token, kind) {
  const sockets = await Promise.all(
    Array.from(
      { length: SLOW_CLIENTS },
      () =>
        new Promise((resolve) => {
          const socket = connect({ host: '127.0.0.1', port }, () => {
            // Resolved once the start has gone out to the service.
            socket.write(kind.start, () => resolve(socket));
          });
          socket.on('error', () => resolve(socket));
        }),
    ),
  );
  const trickle = setInterval(() => {
    for (const socket of sockets) if (!socket.destroyed) socket.write(kind.drip);
  }, kind.everyMs);
  // Let the crowd settle in (and a byte or two trickle) before the learner asks.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const asked = performance.now();
  const answer = await fetch(`http://127.0.0.1:${port}/v1/user-vocabularies?limit=1`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  await answer.arrayBuffer();
  const waitedMs = performance.now() - asked;
  clearInterval(trickle);
  for (const socket of sockets) socket.destroy();
  const ok = answer.status === 200 && waitedMs < SLOW_LIMIT_MS;
  console.log(
    `${`${SLOW_CLIENTS} ${kind.label}`.padEnd(22)} a learner's request answered ${answer.status} in ` +
      `${waitedMs.toFixed(0)} ms  (limit ${SLOW_LIMIT_MS} ms)`,
  );
  return ok;
}

let slowClientsOk = true;
for (const kind of SLOW_KINDS)
  slowClientsOk = (await slowClientRound(service.port, tokens.access_token, kind)) && slowClientsOk;
await service.stop();
rmSync(dataDir, { recursive: true, force: true });
console.log(`total: ${everyAcknowledged.size} acknowledged, ${totals.lost} lost, ${totals.doubled} doubled`);
process.exitCode = totals.lost === 0 && totals.doubled === 0 && slowClientsOk ? 0 : 1;
