// One practice session in the real program against the local learning service: the main
// window opens a prepared session, every item is answered right (typed answers, choices and
// the guessing game on the real keyboard, the other views by pressing their pieces), and the
// result the service scored shows in the window.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startLocalService } from '../support/local-service.mjs';
import {
  chunkOrder,
  createPracticeLearner,
  gridPath,
  preparedSession,
  storedAnswerKeys,
} from '../support/practice-learner.mjs';
import { startPageRemote } from './capture-support.mjs';
import { startDesktop, waitFor } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-desktop-practice-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

test('a practice session answered in the real program', { timeout: 300000 }, async (t) => {
  const { tokens, call } = await createPracticeLearner(service.url, 'ada');
  const session = await preparedSession(call);
  const keys = await storedAnswerKeys(path.join(workDir, 'data'), session.id);

  const desktop = await startDesktop(t);
  const remote = await startPageRemote();
  t.after(() => remote.close());
  desktop.launch({ startScript: signedInStartScript(service.url, tokens), script: remote.script });
  const main = remote.page('main');
  await waitFor(() => main.ready(), { timeout: 30000, what: 'the main page' });
  const evaluate = (expression) => main.invoke('page-eval', { expression });
  const keyboard = (...args) => desktop.x11('xdotool', ...args);
  /** Presses a piece of the page, found by its selector. */
  const press = (selector) => evaluate(`document.querySelector(${JSON.stringify(selector)}).click()`);
  const attribute = (selector, name) =>
    evaluate(
      `document.querySelector(${JSON.stringify(selector)})?.getAttribute(${JSON.stringify(name)}) ?? null`,
    );

  const [windowId] = (await keyboard('search', '--onlyvisible', '--name', '^Korvel$')).trim().split('\n');
  await keyboard('windowfocus', '--sync', windowId);
  // The signed-in start may still move the page home after a first push: push again whenever
  // the page is somewhere else, until the runner shows.
  const practicePath = `/practice/${session.id}`;
  await waitFor(
    () =>
      evaluate(
        `location.pathname === ${JSON.stringify(practicePath)}
          ? document.querySelector('[data-testid="runner-position"]') !== null
          : (history.pushState(null, '', ${JSON.stringify(practicePath)}), dispatchEvent(new PopStateEvent('popstate')), false)`,
      ),
    { what: 'the practice route' },
  );

  const count = session.items.length;
  for (const [index, item] of session.items.entries()) {
    await waitFor(
      async () =>
        (await evaluate(`document.querySelector('[data-testid="runner-position"]')?.textContent`)) ===
        `${index + 1} / ${count}`,
      { timeout: 30000, what: `item ${index + 1}` },
    ).catch(async (failure) => {
      await mkdir(screenshots, { recursive: true });
      await desktop.screenshot(path.join(screenshots, 'desktop-practice-failure.png'));
      throw new Error(`${failure.message} after ${session.items[index - 1]?.type}`);
    });
    const key = keys.get(item.id);
    const prompt = item.prompt;
    switch (item.type) {
      case 'Flashcard':
      case 'Cloze':
      case 'WordFamily':
        await waitFor(() => evaluate(`document.activeElement?.tagName === 'INPUT'`), {
          what: 'the answer field',
        });
        await keyboard('type', '--delay', '20', key.correctAnswer);
        await keyboard('key', 'Return');
        break;
      case 'MultipleChoice':
      case 'Collocation':
      case 'Register':
      case 'OddOneOut':
      case 'ParaphrasePick':
        await keyboard(
          'key',
          String(prompt.options.findIndex((option) => option.id === key.correctOptionId) + 1),
        );
        break;
      case 'Hangman':
        for (const letter of new Set(
          Array.from(key.correctAnswer.toLowerCase()).filter((c) => /\p{L}/u.test(c)),
        ))
          await keyboard('key', letter);
        break;
      case 'LetterGrid':
        for (const cell of gridPath(prompt.cells, prompt.size ?? 3, key.correctAnswer))
          await press(`[data-cell="${cell}"]`);
        break;
      case 'Matching':
        for (const pair of prompt.pairs) {
          // A found pair stays up for a moment, when presses are ignored.
          await waitFor(async () => {
            await press(`[data-tile="${pair.vocabularyId}-w"]`);
            return (await attribute(`[data-tile="${pair.vocabularyId}-w"]`, 'data-state')) !== 'idle';
          });
          await press(`[data-tile="${pair.vocabularyId}-d"]`);
        }
        break;
      case 'SynonymOppositeMatch':
        for (const pair of prompt.pairs) {
          const correct = key.pairs.find((entry) => entry.vocabularyId === pair.vocabularyId).correctValue;
          const chips = `[role="group"][aria-label=${JSON.stringify(pair.lemma)}] button`;
          await evaluate(
            `[...document.querySelectorAll(${JSON.stringify(chips)})].find((b) => b.textContent === ${JSON.stringify(correct)}).click()`,
          );
        }
        break;
      case 'SentenceBuilder':
        for (const chunk of chunkOrder(prompt.chunks, key.correctAnswer))
          await evaluate(`document.querySelectorAll('[data-testid="chunk-bank"] button')[${chunk}].click()`);
        await waitFor(
          () => evaluate(`document.querySelector('button[aria-label="CHECK"]')?.disabled === false`),
          {
            what: 'the check control',
          },
        );
        await press('button[aria-label="CHECK"]');
        break;
      default:
        throw new Error(`no answer for ${item.type}`);
    }
  }

  await mkdir(screenshots, { recursive: true });
  await waitFor(() => evaluate(`!!document.querySelector('[data-testid="practice-result"]')`), {
    timeout: 30000,
    what: 'the result',
  }).catch(async (failure) => {
    await desktop.screenshot(path.join(screenshots, 'desktop-practice-failure.png'));
    throw failure;
  });
  await desktop.screenshot(path.join(screenshots, 'desktop-practice-result.png'));
  assert.equal(await evaluate(`document.querySelector('[data-testid="result-score"]').textContent`), '100');
  const done = await call('GET', `/v1/exercises/sessions/${session.id}`);
  assert.equal(done.status, 'Completed');
  assert.equal(done.totalScore, 100);
});
