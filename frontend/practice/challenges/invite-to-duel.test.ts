// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createApiClient } from '../../foundation/api/api-client';
import { init } from '../../foundation/i18n/runtime';
import { inviteToDuel } from './invite-to-duel';

const NOW = Date.parse('2026-12-13T12:00:00Z');

function json(status: number, body: unknown) {
  return new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
}

beforeAll(() => init());

describe('inviteToDuel', () => {
  let writeText: ReturnType<typeof vi.fn>;
  let notices: string[];
  beforeEach(() => {
    writeText = vi.fn(async () => undefined);
    notices = [];
    vi.stubGlobal('navigator', { userAgent: 'Mozilla/5.0 (X11; Linux x86_64)', clipboard: { writeText } });
    vi.stubGlobal('alert', (text?: string) => void notices.push(String(text)));
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  const cases = [
    {
      name: 'an open challenge is shared again and nothing is created',
      lookup: json(200, { data: { token: 'open', expiresAt: '2026-12-13T20:00:00Z' } }),
      shared: 'open',
      creates: false,
    },
    {
      name: 'a challenge that ran out is never re-sent: a new one is made',
      lookup: json(200, { data: { token: 'old', expiresAt: '2026-12-13T11:00:00Z' } }),
      shared: 'new',
      creates: true,
    },
    {
      name: 'a session without a challenge gets one',
      lookup: json(404, { error: { code: 'challenge.challenge.not_found' } }),
      shared: 'new',
      creates: true,
    },
  ];
  it.each(cases)('$name', async ({ lookup, shared, creates }) => {
    const requests: { method: string; url: string; body: string }[] = [];
    const fetch = vi.fn(async (request: Request) => {
      requests.push({ method: request.method, url: request.url, body: await request.text() });
      return request.method === 'GET'
        ? lookup.clone()
        : json(201, { data: { token: 'new', expiresAt: '2026-12-14T12:00:00Z' } });
    });
    vi.stubGlobal('fetch', fetch);
    const client = createApiClient('http://svc');
    const token = await inviteToDuel('http://svc', 'session 1', 'Ada', () => NOW, client);
    expect(token).toBe(shared);
    expect(requests[0]?.url).toBe('http://svc/v1/challenges/by-session/session%201');
    const posts = requests.filter((request) => request.method === 'POST');
    expect(posts.length).toBe(creates ? 1 : 0);
    if (creates)
      expect(JSON.parse(posts[0]!.body)).toEqual({
        sourceExerciseSessionId: 'session 1',
        displayName: 'Ada',
      });
    expect(writeText).toHaveBeenCalledWith(`http://svc/challenge/${shared}`);
    expect(notices.join()).toContain('Share link copied to clipboard');
  });

  it('throws a refused create to the caller and shares nothing', async () => {
    const fetch = vi.fn(async (request: Request) =>
      request.method === 'GET'
        ? json(404, { error: { code: 'challenge.challenge.not_found' } })
        : json(409, { error: { code: 'challenge.source_session.no_word_items', message: 'no words' } }),
    );
    vi.stubGlobal('fetch', fetch);
    const client = createApiClient('http://svc');
    await expect(inviteToDuel('http://svc', 's', 'Ada', () => NOW, client)).rejects.toBeTruthy();
    expect(writeText).not.toHaveBeenCalled();
  });
});
