// A learner with a week behind them, for screens that show progress: words saved over the last
// seven days (three of them today), schedule boxes from 1 to 5 with some words due now, and a
// finished practice on five of the last seven days. The service's own calls save the words;
// what only time would give (older saves, past sessions and their answers, boxes) is written
// straight into its database.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { callService } from './local-service.mjs';
import { createOnboardedLearner } from './onboarded-learner.mjs';

const run = promisify(execFile);
const HOUR = 3600;
const DAY = 24 * HOUR;

// [lemma, part of speech, level, context, days ago saved, box, due in seconds from now]
export const WEEK_WORDS = [
  ['harbour', 'noun', 'b1', 'travel', 6, 5, 24 * DAY],
  ['lantern', 'noun', 'a2', 'home', 6, 4, 6 * DAY],
  ['meadow', 'noun', 'b1', 'nature', 5, 3, 2 * DAY],
  ['orchard', 'noun', 'b2', 'nature', 5, 5, 19 * DAY],
  ['thrifty', 'adjective', 'c1', 'finance', 4, 2, -HOUR],
  ['wander', 'verb', 'b1', 'travel', 4, 3, 3 * DAY],
  ['salary', 'noun', 'b1', 'finance', 3, 1, -3 * HOUR],
  ['verdict', 'noun', 'c1', 'law', 3, 2, 5 * HOUR],
  ['glacier', 'noun', 'b2', 'nature', 2, 1, -20 * 60],
  ['cobble', 'verb', 'c2', 'home', 2, 4, 9 * DAY],
  ['brisk', 'adjective', 'b2', 'weather', 1, 2, DAY + 2 * HOUR],
  ['ledger', 'noun', 'c1', 'finance', 1, 1, -10 * 60],
  ['drizzle', 'noun', 'b2', 'weather', 0, 1, null],
  ['beacon', 'noun', 'b2', 'travel', 0, 1, null],
  ['nimble', 'adjective', 'c1', 'sport', 0, 1, null],
];

// Finished practices: [days ago, questions, right answers].
const WEEK_SESSIONS = [
  [6, 12, 9],
  [5, 20, 16],
  [3, 8, 5],
  [2, 15, 13],
  [1, 20, 18],
];

/**
 * Registers `username` (onboarded, help guide off) and gives them the week above, as of `now`
 * (seconds). Gives { tokens, ids } with the saved words' ids by lemma.
 */
export async function createLearnerWithAWeek(serviceUrl, database, username, now) {
  const { tokens } = await createOnboardedLearner(serviceUrl, username, 'correct horse battery');
  const call = (method, path, body) => callService(serviceUrl, tokens, method, path, body);
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  const ids = new Map();
  for (const [lemma, partOfSpeech, cefrLevel, context] of WEEK_WORDS) {
    const { data } = await call('POST', '/v1/vocabularies', {
      language: 'en',
      lemma,
      partOfSpeech,
      cefrLevel,
      context,
      definition: `the word ${lemma}`,
      sourceText: `A sentence with ${lemma} in it.`,
    });
    ids.set(lemma, Number(data.id));
  }

  const learner = `(SELECT id FROM learner WHERE username = '${username}')`;
  const language = `(SELECT lower(target_language) FROM learning_profile WHERE learner_id = ${learner} AND is_default = 1)`;
  const statements = [];
  for (const [lemma, , , , daysAgo, box, due] of WEEK_WORDS) {
    const id = ids.get(lemma);
    if (daysAgo > 0)
      statements.push(
        `UPDATE user_vocabulary SET created_at = ${now - daysAgo * DAY - 2 * HOUR} WHERE id = ${id};`,
      );
    if (due !== null) {
      statements.push(
        `INSERT INTO practice_schedule (user_vocabulary_id, box, due_at) VALUES (${id}, ${box}, ${now + due});`,
        `INSERT INTO practice_review (user_vocabulary_id, reviewed_at, box, is_correct, rescued) VALUES (${id}, ${now - daysAgo * DAY + HOUR}, ${box}, ${box > 1 ? 1 : 0}, 0);`,
      );
    }
  }
  for (const [daysAgo, questions, right] of WEEK_SESSIONS) {
    const session = `${username}-week-${daysAgo}`;
    const started = now - daysAgo * DAY;
    statements.push(
      `INSERT INTO exercise_session (id, learner_id, language, status, source, created_at, completed_at, completion)
         VALUES ('${session}', ${learner}, ${language}, 'Completed', 'Cron', ${started}, ${started + 600},
                 '{"sessionId":"${session}","score":${Math.round((1000 * right) / questions) / 10},"completionTimeMs":600000}');`,
    );
    for (let n = 0; n < questions; n += 1) {
      const item = `${session}-${n}`;
      statements.push(
        `INSERT INTO exercise_item (id, session_id, position, type, prompt, answer_key, graded_by)
           VALUES ('${item}', '${session}', ${n}, '${n % 2 ? 'MultipleChoice' : 'Flashcard'}', '{}', '{}', 'ExactMatch');`,
        `INSERT INTO exercise_attempt (item_id, session_id, submitted_answer, correct_answer, is_correct, response_time_ms, answered_at)
           VALUES ('${item}', '${session}', '{}', '{}', ${n < right ? 1 : 0}, 3000, ${started + 30 * n});`,
      );
    }
  }
  await run('sqlite3', [database, `PRAGMA busy_timeout = 5000;\nBEGIN;\n${statements.join('\n')}\nCOMMIT;`]);
  return { tokens, ids };
}
