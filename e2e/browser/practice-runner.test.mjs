// The practice session screen in Chromium against the real local service: a learner answers a
// whole session of every exercise type by keyboard alone, right and wrong, and sees the
// service's score; with the service cut off halfway the answers wait in the offline queue and
// reach the service, each once, when it is back.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startLocalService } from '../support/local-service.mjs';
import {
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  signedInStorage,
  startBrowserHarness,
  startStaticServer,
  untilSplashEnds,
} from './support/browser-harness.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import {
  answerByKeyboard,
  createPracticeLearner,
  preparedSession,
  serviceCaller,
  storedAnswerKeys,
} from '../support/practice-learner.mjs';

let workDir;
let pages;
let service;
let browser;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-practice-runner-'));
  pages = await startStaticServer();
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  await mkdir(screenshotDir, { recursive: true });
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function openSession(sessionId, tokens, viewport = { width: 1280, height: 900 }) {
  const opened = await openSignedInPage(browser, `${pages.url}/practice/${sessionId}`, {
    serviceUrl: service.url,
    tokens,
    viewport,
    reducedMotion: 'reduce',
  });
  await untilSplashEnds(opened.page);
  return opened;
}

const position = (page) => page.getByTestId('runner-position').textContent();

/** Waits until the runner shows item n (1-based) or the result. */
async function untilItemOrResult(page, n, count) {
  await page.waitForFunction(
    ({ n, count }) =>
      document.querySelector('[data-testid="practice-result"]') ||
      document.querySelector('[data-testid="runner-position"]')?.textContent === `${n} / ${count}`,
    { n, count },
    { timeout: 30_000 },
  );
}

test('a whole session of every type, answered right and wrong by keyboard alone', async () => {
  const { tokens, call } = await createPracticeLearner(service.url, 'ada');
  const session = await preparedSession(call);
  const keys = await storedAnswerKeys(join(workDir, 'data'), session.id);
  const types = new Set(session.items.map((item) => item.type));
  for (const type of [
    'Flashcard',
    'Cloze',
    'MultipleChoice',
    'Matching',
    'Hangman',
    'LetterGrid',
    'SentenceBuilder',
  ])
    assert.ok(types.has(type), `no ${type} among ${[...types]}`);

  const { context, page } = await openSession(session.id, tokens);
  const expected = new Map();
  const shot = new Set();
  for (const [index, item] of session.items.entries()) {
    await untilItemOrResult(page, index + 1, session.items.length);
    assert.equal(await position(page), `${index + 1} / ${session.items.length}`);
    if (!shot.has(item.type)) {
      shot.add(item.type);
      await page.screenshot({ path: join(screenshotDir, `practice-${item.type}.png`) });
    }
    // Every second item wrong, so both gradings of each type are seen across the session.
    const right = index % 2 === 0;
    expected.set(item.id, await answerByKeyboard(page, item, keys.get(item.id), right));
    // The grading shows on the item before the runner moves on.
    await page
      .locator(
        `[role="list"] [role="listitem"]:nth-child(${index + 1})[data-result="${expected.get(item.id) ? 'correct' : 'wrong'}"]`,
      )
      .waitFor({ timeout: 20_000 })
      .catch(async (failure) => {
        await page.screenshot({ path: join(screenshotDir, 'practice-failure.png') });
        throw new Error(
          `${item.type} ${JSON.stringify(item.prompt)} ${JSON.stringify(keys.get(item.id))}: ${failure.message}`,
        );
      });
    if (index === 0) await page.screenshot({ path: join(screenshotDir, `practice-${item.type}-graded.png`) });
  }
  await page.getByTestId('practice-result').waitFor({ timeout: 30_000 });
  await page.screenshot({ path: join(screenshotDir, 'practice-result.png') });

  const result = await call('GET', `/v1/exercises/sessions/${session.id}/result`);
  assert.equal(result.attempts.length, session.items.length);
  for (const attempt of result.attempts) {
    const item = session.items.find((candidate) => candidate.id === attempt.exerciseItemId);
    assert.equal(
      attempt.isCorrect,
      expected.get(attempt.exerciseItemId),
      `${item.type} ${JSON.stringify(attempt.submittedAnswer)}`,
    );
  }
  const done = await call('GET', `/v1/exercises/sessions/${session.id}`);
  assert.equal(done.status, 'Completed');
  assert.equal(await page.getByTestId('result-score').textContent(), String(Math.round(done.totalScore)));
  assert.equal(await page.getByTestId('streak-note').textContent(), 'Streak credited today');

  // Opened again, the finished session shows its result without the run's figures.
  await page.goto(`${pages.url}/practice/${session.id}`);
  await page.getByTestId('practice-result').waitFor();
  assert.equal(await page.getByTestId('streak-note').textContent(), "Re-takes don't affect your streak");
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('saved phrases get their own items, answered by keyboard, and each answer joins the phrase log', async () => {
  const { tokens } = await createOnboardedLearner(service.url, 'cai', 'correct horse battery');
  const call = serviceCaller(service.url, tokens);
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  const rendering = (text) => ({
    text,
    kind: 'fixed',
    register: 'neutral',
    literalness: 'natural_paraphrase',
  });
  const phrases = [];
  for (const [sourceText, text] of [
    ['Guten Morgen', 'Good morning!'],
    ['Wie geht es dir?', 'How are you doing?'],
    ['Vielen Dank für Ihre Hilfe', 'Thank you very much for your help.'],
    ['Bis später', 'See you later'],
  ])
    phrases.push(await call('POST', '/v1/user-phrases', { sourceText, renderings: [rendering(text)] }));

  const session = await preparedSession(call);
  const keys = await storedAnswerKeys(join(workDir, 'data'), session.id);
  assert.deepEqual(
    new Set(session.items.map((item) => item.type)),
    new Set(['PhraseRecognition', 'PhraseOrder', 'PhraseVanishingCue', 'PhraseProduction']),
  );
  const { context, page } = await openSession(session.id, tokens);
  const expected = new Map();
  for (const [index, item] of session.items.entries()) {
    await untilItemOrResult(page, index + 1, session.items.length);
    await page.screenshot({ path: join(screenshotDir, `practice-service-${item.type}.png`) });
    const right = index % 2 === 0;
    expected.set(item.id, await answerByKeyboard(page, item, keys.get(item.id), right));
    await page
      .locator(
        `[role="list"] [role="listitem"]:nth-child(${index + 1})[data-result="${right ? 'correct' : 'wrong'}"]`,
      )
      .waitFor({ timeout: 20_000 });
  }
  await page.getByTestId('practice-result').waitFor({ timeout: 30_000 });

  // Each phrase was asked once; its log holds that answer's grade.
  const result = await call('GET', `/v1/exercises/sessions/${session.id}/result`);
  const grades = result.attempts.map((attempt) => attempt.isCorrect).sort();
  assert.deepEqual(grades, [...expected.values()].sort());
  const logged = [];
  for (const phrase of phrases) {
    const log = await call('GET', `/v1/practice/phrases/${phrase.id}/log`);
    assert.equal(log.reviews.length, 1, `${phrase.sourceText}: ${JSON.stringify(log)}`);
    assert.equal(log.currentBox, log.reviews[0].isCorrect ? 2 : 1);
    logged.push(log.reviews[0].isCorrect);
  }
  assert.deepEqual(logged.sort(), grades);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('with the service cut off mid-session the answers wait in the queue and count once it is back', async () => {
  const { tokens, call } = await createPracticeLearner(service.url, 'bea');
  const session = await preparedSession(call);
  const keys = await storedAnswerKeys(join(workDir, 'data'), session.id);
  const { context, page } = await openSession(session.id, tokens);
  const completions = [];
  page.on('requestfinished', async (request) => {
    if (
      request.method() === 'POST' &&
      request.url().endsWith(`/v1/exercises/sessions/${session.id}/complete`)
    )
      completions.push((await request.response())?.status());
  });

  const online = 3;
  for (const [index, item] of session.items.entries()) {
    await untilItemOrResult(page, index + 1, session.items.length);
    if (index === online) await service.stop();
    await answerByKeyboard(page, item, keys.get(item.id), true);
    const shown = index < online ? 'correct' : 'pending';
    await page
      .locator(`[role="list"] [role="listitem"]:nth-child(${index + 1})[data-result="${shown}"]`)
      .waitFor();
  }
  // The completion could not be sent either: it is queued and the practices tab shows.
  await page.waitForURL(`${pages.url}/practices`, { timeout: 30_000 });
  const queued = await page.evaluate(() => ({
    attempts: JSON.parse(localStorage.getItem('@korvel/pending-attempts') ?? '[]'),
    completions: JSON.parse(localStorage.getItem('@korvel/pending-completions') ?? '[]'),
  }));
  assert.deepEqual(
    queued.attempts.map((entry) => entry.itemId),
    session.items.slice(online).map((item) => item.id),
  );
  for (const entry of queued.attempts) assert.ok(entry.responseTimeMs > 0, JSON.stringify(entry));
  assert.deepEqual(
    queued.completions.map((entry) => entry.sessionId),
    [session.id],
  );

  // The service comes back; the window shown again sends the queue.
  service = await startLocalService({
    dataDir: join(workDir, 'data'),
    port: service.port,
    browserOrigins: [pages.url],
  });
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await page.waitForFunction(
    () =>
      JSON.parse(localStorage.getItem('@korvel/pending-attempts') ?? '[]').length === 0 &&
      JSON.parse(localStorage.getItem('@korvel/pending-completions') ?? '[]').length === 0,
    undefined,
    { timeout: 30_000 },
  );

  const done = await call('GET', `/v1/exercises/sessions/${session.id}`);
  assert.equal(done.status, 'Completed');
  assert.equal(done.totalScore, 100);
  const result = await call('GET', `/v1/exercises/sessions/${session.id}/result`);
  assert.equal(result.attempts.length, session.items.length);
  assert.ok(result.attempts.every((attempt) => attempt.isCorrect));
  // One completion was refused for lack of a connection (no status), one reached the service.
  assert.deepEqual(completions.filter((status) => status === 200).length, 1);
  await context.close();
});

// The phrase types come only from saved phrases, which the local service does not keep yet; their
// views are drawn here from a session answered by a stand-in for the service.
test('the phrase views and the unsupported card, drawn from a stand-in session', async () => {
  const harness = await startBrowserHarness();
  try {
    const items = [
      {
        id: 'p1',
        type: 'PhraseRecognition',
        position: 0,
        prompt: {
          question: 'Which one would a native say?',
          options: [
            { id: 'a', text: 'I am agree' },
            { id: 'b', text: 'I agree' },
          ],
        },
      },
      {
        id: 'p2',
        type: 'PhraseOrder',
        position: 1,
        prompt: { sourceText: 'Ich stimme zu', chunks: ['agree', 'I', 'completely'] },
      },
      {
        id: 'p3',
        type: 'PhraseVanishingCue',
        position: 2,
        prompt: { sourceText: 'Could you pass the salt?', skeleton: 'C___ y__ p___ t__ s___?' },
      },
      {
        id: 'p4',
        type: 'PhraseProduction',
        position: 3,
        prompt: { sourceText: 'Ask a colleague to send the report' },
      },
      {
        id: 'p5',
        type: 'PhraseSlotSwap',
        position: 4,
        prompt: { sourceText: 'Ask for the bill instead of the salt', frame: 'Could you pass the ___?' },
      },
      { id: 'p6', type: 'Puzzle', position: 5, prompt: { instruction: 'Solve the crossword' } },
    ];
    const session = {
      id: 's1',
      status: 'Ready',
      items,
      itemCount: items.length,
      createdAt: '2026-12-13T10:00:00Z',
      words: [],
      hasChallenge: false,
      totalScore: null,
    };
    const answers = {
      p2: 'I agree completely',
      p3: 'Could you pass the salt?',
      p4: 'Could you send me the report?',
      p5: 'Could you pass the bill?',
    };
    const page = await harness.openPage('/practice/s1', {
      width: 1280,
      height: 900,
      storage: signedInStorage(),
      api: (request) => {
        const { pathname } = new URL(request.url());
        if (pathname === '/v1/exercises/sessions/s1') return { body: { data: session } };
        const attempt = /\/items\/(\w+)\/attempts$/.exec(pathname);
        if (attempt)
          return {
            body: {
              data: {
                isCorrect: true,
                correctAnswer:
                  attempt[1] === 'p1'
                    ? { correctOptionId: 'b' }
                    : { correctAnswer: answers[attempt[1]] ?? '' },
              },
            },
          };
        if (pathname.endsWith('/complete'))
          return {
            body: {
              data: {
                sessionId: 's1',
                score: 100,
                completionTimeMs: 42_000,
                countsTowardLeaderboard: true,
                streakCredited: false,
                currentStreak: 2,
              },
            },
          };
        if (pathname === '/v1/preferences')
          return {
            body: { data: { helpGuideEnabled: false, onboardingCompletedAt: '2026-01-01T00:00:00Z' } },
          };
        return undefined;
      },
    });
    const shot = (name) => harness.screenshot(page, `practice-${name}`);
    const next = (n) =>
      page
        .getByTestId('runner-position')
        .filter({ hasText: `${n} / ${items.length}` })
        .waitFor({ timeout: 20_000 });

    await next(1);
    await shot('PhraseRecognition');
    await page.setViewportSize({ width: 420, height: 860 });
    await shot('PhraseRecognition-narrow');
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.keyboard.press('2');
    await next(2);
    await shot('PhraseOrder');
    for (const chunk of ['I', 'agree', 'completely'])
      await page.getByTestId('chunk-bank').getByRole('button', { name: chunk, exact: true }).click();
    await page.getByRole('button', { name: 'CHECK' }).click();
    await page.getByText('CORRECT').waitFor();
    await shot('PhraseOrder-graded');
    for (const [n, id] of [
      [3, 'p3'],
      [4, 'p4'],
      [5, 'p5'],
    ]) {
      await next(n);
      await shot(items[n - 1].type);
      await page.getByRole('textbox').fill(answers[id]);
      // Enter writes a line break in a phrase: the check control sends it.
      await page.getByRole('button', { name: 'CHECK' }).click();
    }
    await next(6);
    await shot('unsupported');
    await page.getByRole('button', { name: 'SKIP' }).click();
    await page.getByTestId('practice-result').waitFor();
    await shot('result-phrases');
    // The stand-in answers only the calls of the session; other lookups are 404s.
    assert.deepEqual(
      page.problems.filter((problem) => problem.startsWith('uncaught')),
      [],
    );
  } finally {
    await harness.close();
  }
});
