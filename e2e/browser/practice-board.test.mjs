// The practice board in Chromium against the real local service, for three learners whose
// schedules are written straight into the service's database: a new learner (nothing
// scheduled), one whose words all come back later (nothing slipping) and one with words due
// now. The page's clock stands at the moment the schedules were written, in a time zone where
// that moment is mid-morning, so "today" and "tomorrow" are fixed.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

const run = promisify(execFile);
const HOUR = 3600;
const DAY = 24 * HOUR;

// The learners' words: [lemma, Leitner box, due time relative to the clock in seconds].
// `null` due: the word keeps the schedule a new save gives it (due at once).
const CLEAR_WORDS = [
  ['lantern', 2, 'tomorrow 09:30'],
  ['meadow', 3, 5 * DAY],
  ['orchard', 5, 20 * DAY],
];
const DUE_WORDS = [
  ['anchor', 1, -2 * HOUR],
  ['bramble', 1, -HOUR],
  ['cobble', 2, -30 * 60],
  ['drizzle', 1, -10 * 60],
  ['ember', 2, 2 * HOUR],
  ['fathom', 3, 3 * DAY],
  ['gravel', 4, 9 * DAY],
  ['hollow', 5, 25 * DAY],
  ['islet', 5, 40 * DAY],
];

let workDir;
let database;
let pages;
let service;
let browser;
// The fixed moment of the page's clock (ms) and a time zone in which it is about 10:00.
let clock;
let timezoneId;
const learners = {};

const call = (tokens, method, path, body) => callService(service.url, tokens, method, path, body);

const sql = (statements) => run('sqlite3', [database, `PRAGMA busy_timeout = 5000;\n${statements}`]);

/** Whole hours east of UTC of the zone, and its name in the tz database's Etc area. */
function zoneWhereItIsTen(utcHour) {
  let east = 10 - utcHour;
  if (east > 14) east -= 24;
  if (east < -12) east += 24;
  return { east, name: east === 0 ? 'Etc/UTC' : `Etc/GMT${east > 0 ? '-' : '+'}${Math.abs(east)}` };
}

/** Seconds since the epoch of tomorrow at hh:mm in the zone `east` hours east of UTC. */
function tomorrowAt(east, hours, minutes) {
  const local = new Date(clock + east * HOUR * 1000);
  const midnight = Date.UTC(local.getUTCFullYear(), local.getUTCMonth(), local.getUTCDate() + 1);
  return Math.floor(midnight / 1000) - east * HOUR + hours * HOUR + minutes * 60;
}

async function seedLearner(name, words) {
  const { tokens } = await createOnboardedLearner(service.url, name, 'correct horse battery');
  // The help-guide tour would cover the board.
  await call(tokens, 'PATCH', '/v1/preferences', { helpGuideEnabled: false });
  const ids = new Map();
  for (const [lemma] of words) {
    const { data } = await call(tokens, 'POST', '/v1/vocabularies', {
      language: 'en',
      lemma,
      partOfSpeech: 'noun',
      cefrLevel: 'b1',
      context: 'nature',
      definition: `the word ${lemma}`,
      sourceText: `A sentence with ${lemma} in it.`,
    });
    ids.set(lemma, data.id);
  }
  return { tokens, ids };
}

/** The learner's id and the language of their default profile, as SQL expressions. */
function learnerSql(username) {
  const id = `(SELECT id FROM learner WHERE username = '${username}')`;
  return {
    id,
    language: `(SELECT lower(target_language) FROM learning_profile WHERE learner_id = ${id} AND is_default = 1)`,
  };
}

/** A practice of four questions the learner finished at `at` with three right. */
function finishedSessionSql(sessionId, learner, at) {
  const items = [0, 1, 2, 3]
    .map((n) => `('${sessionId}-${n}', '${sessionId}', ${n}, 'Flashcard', '{}', '{}', 'ExactMatch')`)
    .join(', ');
  return `
    INSERT INTO exercise_session (id, learner_id, language, status, source, created_at, completed_at, completion)
      VALUES ('${sessionId}', ${learner.id}, ${learner.language}, 'Completed', 'AppLaunch', ${at}, ${at + 600},
              '{"sessionId":"${sessionId}","score":75,"completionTimeMs":60000}');
    INSERT INTO exercise_item (id, session_id, position, type, prompt, answer_key, graded_by) VALUES ${items};`;
}

async function writeSchedule(learner, words, east) {
  const now = Math.floor(clock / 1000);
  const rows = words.map(([lemma, box, due]) => {
    const at = due === 'tomorrow 09:30' ? tomorrowAt(east, 9, 30) : now + due;
    return `(${Number(learner.ids.get(lemma))}, ${box}, ${at})`;
  });
  await sql(`INSERT INTO practice_schedule (user_vocabulary_id, box, due_at) VALUES ${rows.join(', ')};`);
}

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-practice-board-'));
  database = join(workDir, 'data', 'korvel.db');
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();

  clock = Date.now();
  const zone = zoneWhereItIsTen(new Date(clock).getUTCHours());
  timezoneId = zone.name;

  learners.nell = await seedLearner('nell', []);
  learners.clara = await seedLearner(
    'clara',
    CLEAR_WORDS.map(([lemma]) => [lemma]),
  );
  learners.ada = await seedLearner(
    'ada',
    DUE_WORDS.map(([lemma]) => [lemma]),
  );
  await writeSchedule(learners.clara, CLEAR_WORDS, zone.east);
  await writeSchedule(learners.ada, DUE_WORDS, zone.east);

  // Ada finished one practice three days ago and has 24 newer ones that she never finished:
  // the latest completed practice lies beyond the first page of her practice list.
  const now = Math.floor(clock / 1000);
  const ada = learnerSql('ada');
  const expired = Array.from(
    { length: 24 },
    (_, n) => `('open-${n}', ${ada.id}, ${ada.language}, 'Expired', 'Cron', ${now - 2 * DAY + n * 60})`,
  );
  await sql(`
    ${finishedSessionSql('finished-1', ada, now - 3 * DAY)}
    INSERT INTO exercise_session (id, learner_id, language, status, source, created_at) VALUES ${expired.join(', ')};
  `);

  // Dora sent her one finished practice as a duel that ran out two days ago unanswered.
  learners.dora = await seedLearner('dora', []);
  const dora = learnerSql('dora');
  await sql(`
    ${finishedSessionSql('ran-out-1', dora, now - 4 * DAY)}
    INSERT INTO challenge (token, session_id, learner_id, display_name, created_at, expires_at)
      VALUES ('ran-out-token', 'ran-out-1', ${dora.id}, 'Dora', ${now - 3 * DAY}, ${now - 2 * DAY});
  `);
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function openBoard(learner, viewport) {
  const opened = await openSignedInPage(browser, `${pages.url}/practices`, {
    serviceUrl: service.url,
    tokens: learner.tokens,
    viewport,
    timezoneId,
    locale: 'en-US',
    reducedMotion: 'reduce',
  });
  await opened.page.clock.setFixedTime(clock);
  await opened.page.locator('[data-testid="practice-board"]').waitFor();
  await untilSplashEnds(opened.page);
  return opened;
}

const formatTime = (seconds) =>
  new Intl.DateTimeFormat('en', { hour: '2-digit', minute: '2-digit', timeZone: timezoneId }).format(
    new Date(seconds * 1000),
  );
const reckoningTitle = (page) => page.locator('[data-testid="reckoning"] [data-card-title]').textContent();

test('a new learner sees nothing scheduled, an empty bank and the empty duel section', async () => {
  for (const [name, viewport] of [
    ['narrow', { width: 420, height: 900 }],
    ['wide', { width: 1280, height: 800 }],
  ]) {
    const { context, page } = await openBoard(learners.nell, viewport);
    await page.getByText('Save a word and the schedule starts counting.').waitFor();
    assert.equal(await reckoningTitle(page), 'NOTHING SCHEDULED');
    await page.getByText('Nothing is scheduled yet.').waitFor();
    await page.getByText('Nothing in the bank yet.').waitFor();
    await page.getByText('Finish a practice and you will have something worth sending.').waitFor();
    await page.getByText('Nobody has beaten you yet. Nobody has tried.').waitFor();
    assert.equal(await page.locator('[data-testid="start-practice"]').isDisabled(), true);
    assert.equal(await page.locator('[data-testid="next-due"]').count(), 0);
    await page.screenshot({ path: join(screenshotDir, `practice-board-new-${name}.png`) });
    assert.deepEqual(page.problems, []);
    await context.close();
  }
});

test("with nothing due the board says so and names tomorrow's first word", async () => {
  const { context, page } = await openBoard(learners.clara, { width: 1280, height: 800 });
  const body = page.locator('[data-testid="reckoning-body"]');
  const expected = `You have answered everything today asked of you. The next one lands tomorrow at ${formatTime(
    tomorrowAt(zoneWhereItIsTen(new Date(clock).getUTCHours()).east, 9, 30),
  )}`;
  await page.waitForFunction(
    (text) => document.querySelector('[data-testid="reckoning-body"]')?.textContent === text,
    expected,
  );
  assert.equal(await body.textContent(), expected);
  assert.equal(await reckoningTitle(page), 'NOTHING SLIPPING');
  assert.equal(await page.locator('[data-testid="start-practice"]').isDisabled(), true);
  await context.close();
});

test('with words due the board counts them, names the next one and starts the practice', async () => {
  const { context, page } = await openBoard(learners.ada, { width: 1280, height: 800 });
  await page.locator('[data-testid="due-count"]', { hasText: '4' }).waitFor();
  assert.equal(await reckoningTitle(page), "TODAY'S RECKONING");
  await page.getByText('words are slipping right now').waitFor();
  const ember = Math.floor(clock / 1000) + 2 * HOUR;
  assert.equal(
    await page.textContent('[data-testid="next-due"]'),
    `the next one lands at ${formatTime(ember)}`,
  );

  // The bands and the latest completed practice, found behind 24 newer unfinished ones.
  const counts = Object.fromEntries(
    await Promise.all(
      ['learning', 'settling', 'settled', 'rescued'].map(async (band) => [
        band,
        await page.textContent(`[data-testid="band-count-${band}"]`),
      ]),
    ),
  );
  assert.deepEqual(counts, { learning: '5', settling: '2', settled: '2', rescued: '0' });
  const latest = page.locator('[data-testid="latest-session"]');
  await latest.waitFor();
  assert.equal(await latest.getAttribute('data-session-id'), 'finished-1');
  await page.getByText('4 questions, you got 3. Let them try the same ones.').waitFor();

  // The service writes the questions of the due words; the button then counts them.
  const start = page.locator('[data-testid="start-practice"]');
  await page.waitForFunction(
    () =>
      /^PRACTISE · \d+$/.test(document.querySelector('[data-testid="start-practice"]')?.textContent ?? ''),
    null,
    {
      timeout: 60_000,
    },
  );
  await page.screenshot({ path: join(screenshotDir, 'practice-board-due-wide.png') });
  await start.click();
  await page.waitForURL(/\/practice\/[^/]+$/);
  const sessionId = decodeURIComponent(new URL(page.url()).pathname.split('/').pop());
  const current = await call(learners.ada.tokens, 'GET', '/v1/exercises/sessions/current');
  assert.equal(sessionId, current.data.id);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a band opens the word bank with exactly its words', async () => {
  const { context, page } = await openBoard(learners.ada, { width: 1280, height: 800 });
  await page.getByRole('button', { name: 'Show the words in Almost held' }).click();
  await page.waitForURL(/\/vocabularys$/);
  await page.waitForFunction(
    () => document.querySelector('[data-testid="word-count"]')?.textContent === 'WORD BANK \u00b7 2 / 9',
  );
  const shown = await page.$$eval('[data-testid="word-list"] [data-word-id]', (rows) =>
    rows.map((row) => row.dataset.wordId),
  );
  const expected = ['fathom', 'gravel'].map((lemma) => String(learners.ada.ids.get(lemma)));
  assert.deepEqual([...shown].sort(), [...expected].sort());

  // A band without words says so and stays on the board.
  await page.goto(`${pages.url}/practices`);
  await page.locator('[data-testid="band-count-rescued"]').waitFor();
  const notice = new Promise((done) =>
    page.once('dialog', async (dialog) => {
      done(dialog.message());
      await dialog.dismiss();
    }),
  );
  await page.getByRole('button', { name: 'Show the words in Caught' }).click();
  assert.equal(await notice, 'Caught\n\nNothing in this band yet.');
  assert.match(page.url(), /\/practices$/);
  await context.close();
});

test('a practice whose duel ran out is stamped in the picker, the stamp beside its score', async () => {
  const { context, page } = await openBoard(learners.dora, { width: 1280, height: 800 });
  await page.getByTestId('challenge-pick').click();
  const row = page.locator('[data-testid="duel-source"][data-session-id="ran-out-1"]');
  const stamp = row.getByTestId('expired-stamp');
  await stamp.waitFor();
  assert.equal(await row.isDisabled(), true);
  const score = await row.getByTestId('duel-source-score').boundingBox();
  const mark = await stamp.boundingBox();
  assert.ok(score && mark);
  const apart = mark.x >= score.x + score.width || score.x >= mark.x + mark.width;
  assert.ok(apart, `the stamp ${JSON.stringify(mark)} covers the score ${JSON.stringify(score)}`);
  await page.screenshot({ path: join(screenshotDir, 'duel-source-picker-expired.png') });
  assert.deepEqual(page.problems, []);
  await context.close();
});
