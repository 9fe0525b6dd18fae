// One whole practice session through the front end's practice hooks against the real local
// service: the service prepares it while the page polls, grades every answer, and scores the
// completion; the refreshed session, list and statistics agree with the grades.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import { launchBrowser, startStaticServer } from './support/browser-harness.mjs';
import { buildTestPage } from './support/test-page.mjs';

const pageSource = fileURLToPath(new URL('./practice-session-page/', import.meta.url));
const WORDS = [
  ['river', 'We walked along the river until the sun went down.'],
  ['borrow', 'Can I borrow your pen for a moment?'],
  ['ancient', 'They visited the ancient ruins outside the city.'],
  ['decision', 'The committee made a decision after a long debate.'],
  ['garden', 'My grandmother grows tomatoes in her garden.'],
  ['journey', 'The journey across the desert took three days.'],
];

let outDir;
let dataDir;
let server;
let origin;
let service;
let browser;

before(async () => {
  outDir = await mkdtemp(join(tmpdir(), 'korvel-practice-page-'));
  dataDir = await mkdtemp(join(tmpdir(), 'korvel-practice-service-'));
  await buildTestPage(pageSource, outDir);
  server = await startStaticServer(outDir);
  origin = server.url;
  service = await startLocalService({ dataDir, browserOrigins: [origin] });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await server?.close();
  for (const dir of [outDir, dataDir]) if (dir) await rm(dir, { recursive: true, force: true });
});

async function call(tokens, method, path, body) {
  const answer = await fetch(`${service.url}${path}`, {
    method,
    headers: {
      Authorization: `Bearer ${tokens.access_token}`,
      'Content-Type': 'application/json',
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await answer.json();
  assert.ok(answer.ok, `${method} ${path}: ${answer.status} ${JSON.stringify(json)}`);
  return json.data;
}

test('a learner takes a whole session that the service prepares, grades and scores', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  for (const [word, passage] of WORDS) {
    const analysis = await call(tokens, 'POST', '/v1/lexicons/analyze', {
      word,
      selectedText: passage,
    });
    await call(tokens, 'POST', '/v1/vocabularies', {
      ...analysis,
      language: 'en',
      sourceText: passage,
    });
  }

  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${origin}/#service=${encodeURIComponent(service.url)}&token=${tokens.access_token}`);
  await page.waitForFunction(() => document.title === 'ready');
  const state = () => page.evaluate(() => window.practice);

  await page.click('#start');
  // The page polls the session every three seconds until the service has written it.
  await page.locator('#status', { hasText: 'Ready' }).waitFor({ timeout: 60_000 });
  const prepared = await state();
  assert.ok(
    prepared.statuses[0] === 'Pending' || prepared.statuses[0] === 'Generating',
    prepared.statuses.join(),
  );
  assert.equal(prepared.statuses.at(-1), 'Ready');
  assert.ok(prepared.itemCount >= 6, `only ${prepared.itemCount} items`);

  await page.click('#answer');
  await page.waitForFunction(() => window.practice.grades.length === window.practice.itemCount);
  await page.click('#complete');
  // The completion comes first; the session read afresh after it, a moment later.
  await page.waitForFunction(
    () => window.practice.completion && window.practice.statuses.at(-1) === 'Completed',
  );
  const done = await state();

  const right = done.grades.filter((grade) => grade.isCorrect).length;
  const expected = Math.round((1000 * right) / done.itemCount) / 10;
  for (const grade of done.grades) {
    if (['Hangman', 'LetterGrid', 'Matching'].includes(grade.type)) assert.ok(grade.isCorrect, grade.type);
    if (['Flashcard', 'Cloze', 'WordFamily', 'SentenceBuilder'].includes(grade.type))
      assert.ok(!grade.isCorrect);
  }
  assert.equal(done.completion.score, expected);
  assert.equal(done.completion.completionTimeMs, 700 * done.itemCount);
  assert.equal(done.completion.streakCredited, true);
  assert.equal(done.completion.currentStreak, 1);
  // The session read afresh after the completion has the same score.
  assert.equal(done.totalScore, expected);

  // Lists and statistics read afresh agree with the grades.
  await page.reload();
  await page.waitForFunction(
    () => window.practice?.overallAccuracy !== null && window.practice?.completedSessions !== null,
  );
  const fresh = await state();
  assert.equal(fresh.overallAccuracy, expected);
  assert.equal(fresh.completedSessions, 1);
  assert.deepEqual(problems, []);
});
