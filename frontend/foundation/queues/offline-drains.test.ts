// @vitest-environment happy-dom
import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  createApiClient,
  createRefreshStep,
  setAccessTokenProvider,
  setAuthRefreshMiddleware,
} from '../api/api-client';
import { drainPendingAttempts, drainPendingVocabularies } from './offline-drains';
import { enqueuePendingAttempt, listPendingAttempts, PENDING_ATTEMPTS_KEY } from './pending-attempts';
import { enqueuePendingCompletion, listPendingCompletions } from './pending-completions';
import { enqueuePendingVocabulary, listPendingVocabularies } from './pending-vocabularies';
import { drainOfflineQueues } from './use-offline-queue-sync';

const LEARNER = 'learner-1';
const OTHER = 'learner-2';

/** What the fake service does with a request: answer with a status, or never answer. */
type Answer = number | 'offline';

/**
 * A service behind `fetch` that logs every request as "METHOD path" and answers by the first
 * rule whose text is part of the request line (200 otherwise); a list of answers is given out
 * one per request, the last one repeated.
 */
function fakeService(rules: Record<string, Answer | Answer[]> = {}) {
  const requests: string[] = [];
  const bodies: unknown[] = [];
  vi.stubGlobal('fetch', async (request: Request) => {
    const line = `${request.method} ${new URL(request.url).pathname}`;
    requests.push(line);
    const text = await request.text();
    if (text) bodies.push(JSON.parse(text));
    const rule = Object.entries(rules).find(([part]) => line.includes(part))?.[1] ?? 200;
    const answer = Array.isArray(rule) ? (rule.length > 1 ? rule.shift()! : rule[0]!) : rule;
    if (answer === 'offline') throw new TypeError('Failed to fetch');
    const body = answer < 300 ? { data: {} } : { errorCode: 'x.y', code: answer };
    return new Response(JSON.stringify(body), {
      status: answer,
      headers: { 'Content-Type': 'application/json' },
    });
  });
  return { requests, bodies };
}

const client = createApiClient('http://service.test');
const word = (lemma: string) => ({ language: 'de', lemma });
const attempt = (itemId: string, sessionId = 's1', userId: string | undefined = LEARNER) =>
  enqueuePendingAttempt({
    userId,
    sessionId,
    itemId,
    submittedAnswer: { answer: itemId },
    responseTimeMs: 900,
  });

async function left() {
  return {
    attempts: (await listPendingAttempts()).map((entry) => entry.itemId),
    completions: (await listPendingCompletions()).map((entry) => entry.sessionId),
    words: (await listPendingVocabularies()).map((entry) => entry.payload.lemma),
  };
}

beforeEach(() => {
  localStorage.clear();
  setAccessTokenProvider(() => 'token');
});
afterEach(() => {
  vi.unstubAllGlobals();
  setAccessTokenProvider(() => null);
});

const attemptPath = (sessionId: string, itemId: string) =>
  `POST /v1/exercises/sessions/${sessionId}/items/${itemId}/attempts`;
const completePath = (sessionId: string) => `POST /v1/exercises/sessions/${sessionId}/complete`;

interface DrainCase {
  case: string;
  queue: () => Promise<void>;
  rules: Record<string, Answer | Answer[]>;
  sent: string[];
  left: Awaited<ReturnType<typeof left>>;
}

describe('one drain of the window', () => {
  it.each<DrainCase>([
    {
      case: 'a word queued while signed out is sent for whoever signs in',
      queue: async () => void (await enqueuePendingVocabulary(word('Hund'), null)),
      rules: {},
      sent: ['POST /v1/vocabularies'],
      left: { attempts: [], completions: [], words: [] },
    },
    {
      case: 'answers go before the completion of their session',
      queue: async () => {
        await enqueuePendingCompletion('s1', LEARNER);
        await attempt('a1');
      },
      rules: {},
      sent: [attemptPath('s1', 'a1'), completePath('s1')],
      left: { attempts: [], completions: [], words: [] },
    },
    {
      case: 'a network failure leaves every entry; the completion is not tried, the words still are',
      queue: async () => {
        await attempt('a1');
        await attempt('a2');
        await enqueuePendingCompletion('s1', LEARNER);
        await enqueuePendingVocabulary(word('Hund'), LEARNER);
      },
      rules: { attempts: 'offline' },
      sent: [attemptPath('s1', 'a1'), 'POST /v1/vocabularies'],
      left: { attempts: ['a1', 'a2'], completions: ['s1'], words: [] },
    },
    {
      case: 'an answer refused with 409 is dropped and its completion still sent',
      queue: async () => {
        await attempt('a1');
        await enqueuePendingCompletion('s1', LEARNER);
      },
      rules: { a1: 409 },
      sent: [attemptPath('s1', 'a1'), completePath('s1')],
      left: { attempts: [], completions: [], words: [] },
    },
    {
      case: 'a completion waits while an answer of its session stays queued',
      queue: async () => {
        await attempt('a1', 's1', OTHER);
        await attempt('b1', 's2');
        await enqueuePendingCompletion('s2', LEARNER);
        await enqueuePendingCompletion('s3', LEARNER);
      },
      rules: { b1: 503 },
      sent: [attemptPath('s2', 'b1')],
      left: { attempts: ['a1', 'b1'], completions: ['s2', 's3'], words: [] },
    },
    {
      case: "another learner's entries stay and are never sent",
      queue: async () => {
        await attempt('a1', 's1', OTHER);
        await enqueuePendingCompletion('s1', OTHER);
        await enqueuePendingVocabulary(word('Katze'), OTHER);
        await enqueuePendingVocabulary(word('Hund'), LEARNER);
      },
      rules: {},
      sent: ['POST /v1/vocabularies'],
      left: { attempts: ['a1'], completions: ['s1'], words: ['Katze'] },
    },
    {
      case: 'a 5xx keeps the word and stops the word drain',
      queue: async () => {
        await enqueuePendingVocabulary(word('Hund'), LEARNER);
        await enqueuePendingVocabulary(word('Katze'), LEARNER);
      },
      rules: { vocabularies: 502 },
      sent: ['POST /v1/vocabularies'],
      left: { attempts: [], completions: [], words: ['Hund', 'Katze'] },
    },
    {
      case: 'a word the service refuses (422) is dropped and the next one sent',
      queue: async () => {
        await enqueuePendingVocabulary(word('Hund'), LEARNER);
        await enqueuePendingVocabulary(word('Katze'), LEARNER);
      },
      rules: { vocabularies: [422, 201] },
      sent: ['POST /v1/vocabularies', 'POST /v1/vocabularies'],
      left: { attempts: [], completions: [], words: [] },
    },
  ])('$case', async ({ queue, rules, sent, left: expected }) => {
    await queue();
    const service = fakeService(rules);
    await drainOfflineQueues(LEARNER, new QueryClient(), client);
    expect(service.requests).toEqual(sent);
    expect(await left()).toEqual(expected);
  });
});

describe('a 401 at the end of the refresh step', () => {
  afterEach(() => setAuthRefreshMiddleware(null));

  // The shared client answers a 401 by refreshing the session and sending the request once more.
  it.each([
    {
      case: 'no refresh token, so nothing was refreshed: the entries stay and the drain stops',
      refresh: async () => null,
      left: ['Hund', 'Katze'],
    },
    {
      case: 'the refresh failed and the learner was signed out: the entries stay',
      refresh: async () => {
        setAccessTokenProvider(() => null);
        return null;
      },
      left: ['Hund', 'Katze'],
    },
    {
      case: 'the refreshed request was refused again: the entries are dropped',
      refresh: async () => 'new-token',
      left: [],
    },
  ])('$case', async ({ refresh, left: expected }) => {
    await enqueuePendingVocabulary(word('Hund'), LEARNER);
    await enqueuePendingVocabulary(word('Katze'), LEARNER);
    setAuthRefreshMiddleware(createRefreshStep(refresh));
    fakeService({ vocabularies: 401 });
    await drainPendingVocabularies(LEARNER);
    expect((await left()).words).toEqual(expected);
  });
});

describe('drain results', () => {
  it('counts what was sent, what is left of the learner, and each touched session once', async () => {
    await attempt('a1', 's1');
    await attempt('a2', 's1');
    await attempt('b1', 's2');
    await enqueuePendingCompletion('s1', LEARNER);
    await enqueuePendingCompletion('s3', OTHER);
    fakeService({ complete: 'offline' });
    expect(await drainPendingAttempts(LEARNER, client)).toEqual({
      succeeded: 3,
      remaining: 1,
      touchedSessionIds: ['s1', 's2'],
    });
  });

  it('sends the stored payload unchanged', async () => {
    const payload = {
      language: 'de',
      lemma: 'Hund',
      profileId: 'p1',
      captureSource: { captureSurface: 'desktop' as const },
    };
    await enqueuePendingVocabulary(payload, LEARNER);
    const service = fakeService();
    expect(await drainPendingVocabularies(LEARNER, client)).toEqual({
      succeeded: 1,
      remaining: 0,
    });
    expect(service.bodies).toEqual([payload]);
  });

  it('refreshes the practice caches and the word caches once each after sending', async () => {
    await attempt('a1', 's1');
    await enqueuePendingCompletion('s1', LEARNER);
    await enqueuePendingVocabulary(word('Hund'), LEARNER);
    fakeService();
    const queryClient = new QueryClient();
    for (const key of [
      ['practice-session', 'p1', 's1'],
      ['practice-session', 'p1', 's9'],
      ['practice-sessions', 'p1'],
      ['exercise-stats', 'p1'],
      ['practice-queue', 'p1'],
      ['leaderboard', 'p1'],
      ['user-vocabularies', 'p1', {}],
      ['vocabulary-stats', 'p1'],
      ['preferences'],
    ]) {
      queryClient.setQueryData(key, { cached: true });
    }
    const invalidate = vi.spyOn(queryClient, 'invalidateQueries');
    await drainOfflineQueues(LEARNER, queryClient, client);

    const stale = queryClient
      .getQueryCache()
      .getAll()
      .filter((query) => query.state.isInvalidated)
      .map((query) => query.queryKey[0] + (query.queryKey[2] ? `/${String(query.queryKey[2])}` : ''));
    expect(stale.sort()).toEqual([
      'exercise-stats',
      'leaderboard',
      'practice-queue',
      'practice-session/s1',
      'practice-sessions',
      'user-vocabularies/[object Object]',
      'vocabulary-stats',
    ]);
    expect(invalidate).toHaveBeenCalledTimes(9);
  });

  it('a second drain started while one runs in this window does nothing', async () => {
    await enqueuePendingVocabulary(word('Hund'), LEARNER);
    const service = fakeService();
    const queryClient = new QueryClient();
    await Promise.all([
      drainOfflineQueues(LEARNER, queryClient, client),
      drainOfflineQueues(LEARNER, queryClient, client),
    ]);
    expect(service.requests).toEqual(['POST /v1/vocabularies']);
  });
});

describe('the lists', () => {
  it.each([
    ['text that does not parse', '{not json'],
    ['a value that is not a list', '{"id":"x"}'],
  ])('%s reads as empty and the next write replaces it', async (_case, stored) => {
    localStorage.setItem(PENDING_ATTEMPTS_KEY, stored);
    expect(await listPendingAttempts()).toEqual([]);
    await attempt('a1');
    expect((await left()).attempts).toEqual(['a1']);
  });

  it('queuing the completion of a session twice keeps the first entry', async () => {
    const first = await enqueuePendingCompletion('s1', LEARNER);
    const second = await enqueuePendingCompletion('s1', OTHER);
    expect(second).toEqual(first);
    expect(await listPendingCompletions()).toEqual([first]);
  });

  it('entries are stored with their members in order, without userId when nobody was signed in', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const entry = await enqueuePendingVocabulary(word('Hund'), null);
    expect(Object.keys(entry)).toEqual(['id', 'payload', 'queuedAt']);
    expect(entry.id).toMatch(/^1700000000000-[0-9a-z]{1,8}$/);
    expect(entry.queuedAt).toBe(1_700_000_000_000);
    const answer = await attempt('a1');
    expect(Object.keys(answer)).toEqual([
      'userId',
      'sessionId',
      'itemId',
      'submittedAnswer',
      'responseTimeMs',
      'id',
      'queuedAt',
    ]);
    vi.restoreAllMocks();
  });

  it('updates started at once from both sides keep every entry', async () => {
    await Promise.all([
      ...['a', 'b', 'c', 'd'].map((item) => attempt(item)),
      enqueuePendingVocabulary(word('Hund'), LEARNER),
    ]);
    expect((await left()).attempts.sort()).toEqual(['a', 'b', 'c', 'd']);
  });
});
