// A learner with saved words and a prepared practice session on a real local service, and a
// keyboard player that answers any item of that session right or wrong the way a person would.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { createOnboardedLearner } from './onboarded-learner.mjs';

const run = promisify(execFile);

export const PRACTICE_WORDS = [
  ['river', 'We walked along the river until the sun went down.'],
  ['borrow', 'Can I borrow your pen for a moment?'],
  ['ancient', 'They visited the ancient ruins outside the city.'],
  ['decision', 'The committee made a decision after a long debate.'],
  ['garden', 'My grandmother grows tomatoes in her garden.'],
  ['journey', 'The journey across the desert took three days.'],
  ['happy', 'She was happy to see her old friends again.'],
  ['quick', 'He gave a quick answer and left the room.'],
  ['build', 'They plan to build a new bridge over the river.'],
  ['teacher', 'Our teacher explained the lesson with great patience.'],
  ['difficult', 'The exam was more difficult than we expected.'],
  ['arrive', 'We will arrive at the station before noon.'],
];

/** Calls the service as the learner; gives the envelope's `data`. */
export function serviceCaller(serviceUrl, tokens) {
  return async (method, path, body) => {
    const answer = await fetch(`${serviceUrl}${path}`, {
      method,
      headers: { Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await answer.text();
    if (!answer.ok) throw new Error(`${method} ${path} answered ${answer.status}: ${text}`);
    return text ? JSON.parse(text).data : undefined;
  };
}

/** A learner who saved every practice word (analysed by the service) and hid the help tours. */
export async function createPracticeLearner(serviceUrl, name) {
  const { tokens } = await createOnboardedLearner(serviceUrl, name, 'correct horse battery');
  const call = serviceCaller(serviceUrl, tokens);
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  for (const [word, passage] of PRACTICE_WORDS) {
    const analysis = await call('POST', '/v1/lexicons/analyze', { word, selectedText: passage });
    await call('POST', '/v1/vocabularies', { ...analysis, language: 'en', sourceText: passage });
  }
  return { tokens, call };
}

/** Starts a session and waits (polling like the program) until the service has written it. */
export async function preparedSession(call) {
  let session = await call('GET', '/v1/exercises/sessions/current');
  const deadline = Date.now() + 60_000;
  while (session.status === 'Pending' || session.status === 'Generating') {
    if (Date.now() > deadline) throw new Error(`session ${session.id} still ${session.status}`);
    await new Promise((resolve) => setTimeout(resolve, 250));
    session = await call('GET', `/v1/exercises/sessions/${session.id}`);
  }
  return session;
}

/** The answer keys the service stored for a session's items, by item id. */
export async function storedAnswerKeys(dataDir, sessionId) {
  const { stdout } = await run('sqlite3', [
    '-json',
    '-cmd',
    '.timeout 5000',
    join(dataDir, 'korvel.db'),
    `SELECT id, answer_key FROM exercise_item WHERE session_id = '${sessionId.replace(/'/g, "''")}';`,
  ]);
  const rows = JSON.parse(stdout.trim() || '[]');
  return new Map(rows.map((row) => [row.id, JSON.parse(row.answer_key)]));
}

/**
 * The order in which the chunks spell the answer (depth first: a chunk that is a prefix of
 * another, such as "the" and "the river", may lead nowhere).
 */
export function chunkOrder(chunks, answer) {
  const walk = (order, rest) => {
    if (rest.length === 0) return order;
    for (const [at, chunk] of chunks.entries()) {
      if (order.includes(at) || !(rest === chunk || rest.startsWith(`${chunk} `))) continue;
      const found = walk([...order, at], rest.slice(chunk.length).trimStart());
      if (found) return found;
    }
    return null;
  };
  const order = walk([], answer);
  if (!order) throw new Error(`the chunks ${JSON.stringify(chunks)} do not spell "${answer}"`);
  return order;
}

const adjacent = (a, b, size) =>
  a !== b &&
  Math.abs(Math.floor(a / size) - Math.floor(b / size)) <= 1 &&
  Math.abs((a % size) - (b % size)) <= 1;

/** A path through the grid that spells the word (depth first). */
export function gridPath(cells, size, word) {
  const letters = Array.from(word.toLowerCase());
  const walk = (path) => {
    if (path.length === letters.length) return path;
    for (let cell = 0; cell < cells.length; cell += 1) {
      if (path.includes(cell) || cells[cell].toLowerCase() !== letters[path.length]) continue;
      if (path.length > 0 && !adjacent(path.at(-1), cell, size)) continue;
      const found = walk([...path, cell]);
      if (found) return found;
    }
    return null;
  };
  return walk([]);
}

/** The cell a typed letter picks: the first with that letter next to the path's end. */
function firstNeighbour(cells, size, path, letter) {
  const last = path.at(-1);
  return cells.findIndex(
    (text, at) =>
      text.toLowerCase() === letter &&
      (last === undefined || (!path.includes(at) && adjacent(last, at, size))),
  );
}

/** Tries `attempt` until it answers true (every 50 ms, for at most 20 s). */
async function waitUntil(attempt) {
  const deadline = Date.now() + 20_000;
  while (!(await attempt())) {
    if (Date.now() > deadline) throw new Error('the condition never held');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Focuses an element and presses a key on it: what Tab and Enter do, without counting tabs. */
async function pressOn(locator, key = 'Enter') {
  await locator.focus();
  await locator.press(key);
}

/**
 * Answers the item on screen by keyboard: right (from the stored answer key) or wrong.
 * Gives whether the answer it gave should be graded right.
 */
export async function answerByKeyboard(page, item, key, right) {
  const prompt = item.prompt;
  switch (item.type) {
    case 'Flashcard':
    case 'Cloze':
    case 'WordFamily':
      await page.keyboard.type(right ? key.correctAnswer : 'zzzz');
      await page.keyboard.press('Enter');
      return right;
    case 'MultipleChoice':
    case 'Collocation':
    case 'Register':
    case 'OddOneOut':
    case 'ParaphrasePick':
    case 'PhraseRecognition': {
      const correct = prompt.options.findIndex((option) => option.id === key.correctOptionId);
      const index = right ? correct : (correct + 1) % prompt.options.length;
      await page.keyboard.press(String(index + 1));
      return right;
    }
    case 'Matching':
      // The memory game ends only when every pair is found: it is always right.
      for (const pair of prompt.pairs) {
        // A found pair stays turned up for a moment, and presses meanwhile are ignored: the
        // word is pressed until it turns.
        const word = page.locator(`[data-tile="${pair.vocabularyId}-w"]`);
        await waitUntil(async () => {
          await pressOn(word);
          return (await word.getAttribute('data-state')) !== 'idle';
        });
        await pressOn(page.locator(`[data-tile="${pair.vocabularyId}-d"]`));
        await page.locator(`[data-tile="${pair.vocabularyId}-d"][data-state="correct"]`).waitFor();
      }
      return true;
    case 'SynonymOppositeMatch':
      for (const [at, pair] of prompt.pairs.entries()) {
        const correct = key.pairs.find((entry) => entry.vocabularyId === pair.vocabularyId).correctValue;
        const choice = right || at > 0 ? correct : pair.options.find((option) => option !== correct);
        await pressOn(
          page.getByRole('group', { name: pair.lemma }).getByRole('button', { name: choice, exact: true }),
        );
      }
      return right;
    case 'SentenceBuilder':
    case 'PhraseOrder': {
      const order = right
        ? chunkOrder(prompt.chunks, key.correctAnswer)
        : prompt.chunks.map((_, index) => index);
      const bank = page.getByTestId('chunk-bank').getByRole('button');
      for (const index of order) await pressOn(bank.nth(index));
      const check = page.getByRole('button', { name: 'CHECK', disabled: false });
      await check.waitFor();
      await pressOn(check);
      // The service never sends the pieces in order, so the bank's own order is wrong.
      return right;
    }
    case 'PhraseVanishingCue':
    case 'PhraseProduction':
    case 'PhraseSlotSwap': {
      // Enter writes a line break in a phrase: the check control sends it.
      await page.getByRole('textbox').focus();
      await page.keyboard.type(right ? key.correctAnswer : 'zzzz');
      const check = page.getByRole('button', { name: 'CHECK', disabled: false });
      await check.waitFor();
      await pressOn(check);
      return right;
    }
    case 'Hangman': {
      const word = key.correctAnswer.toLowerCase();
      if (right) {
        for (const letter of new Set(Array.from(word).filter((c) => /\p{L}/u.test(c))))
          await page.keyboard.press(letter);
      } else {
        await pressOn(page.getByRole('button', { name: 'GIVE UP' }));
      }
      return right;
    }
    case 'LetterGrid': {
      if (!right) {
        await pressOn(page.getByRole('button', { name: 'GIVE UP' }));
        return false;
      }
      const size = prompt.size ?? 3;
      const path = gridPath(prompt.cells, size, key.correctAnswer);
      // A typed letter takes the first matching neighbour of the path's end; where that is not
      // the word's next cell, the cell itself is pressed.
      for (const [at, cell] of path.entries()) {
        const letter = prompt.cells[cell].toLowerCase();
        const taken = firstNeighbour(prompt.cells, size, path.slice(0, at), letter);
        if (taken === cell) await page.keyboard.press(letter);
        else await pressOn(page.locator(`[data-cell="${cell}"]`));
      }
      return true;
    }
    default:
      throw new Error(`no keyboard answer for ${item.type}`);
  }
}
