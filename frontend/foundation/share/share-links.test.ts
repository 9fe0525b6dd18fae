// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { init } from '../i18n/runtime';
import { client, fakeService } from '../resources/words/words-test-kit';
import {
  shareOrCopyLink,
  sharePhraseLink,
  shareStoryImage,
  shareVocabularyLink,
  type ShareLinkRequest,
} from './share-links';

const LINK = 'http://service.test/share/tok123';

beforeAll(() => init());

let fake: FakeHostBridge | null = null;
afterEach(() => {
  fake?.remove();
  fake = null;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** A web engine with or without a share sheet and clipboard; records what each was given. */
function engine({
  share,
  clipboard,
  userAgent = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15',
}: {
  share?: 'accepts' | 'dismissed';
  clipboard?: 'writes' | 'refuses';
  userAgent?: string;
}) {
  const shared: ShareData[] = [];
  const copied: string[] = [];
  const notices: { message: string; title?: string }[] = [];
  vi.stubGlobal('navigator', {
    userAgent,
    share: share
      ? async (data: ShareData) => {
          shared.push(data);
          if (share === 'dismissed') throw new DOMException('Share canceled', 'AbortError');
        }
      : undefined,
    clipboard: clipboard
      ? {
          writeText: async (text: string) => {
            if (clipboard === 'refuses') throw new DOMException('Not allowed', 'NotAllowedError');
            copied.push(text);
          },
        }
      : undefined,
  });
  vi.stubGlobal('alert', (text?: string) => void notices.push({ message: String(text) }));
  return { shared, copied, notices };
}

const request = (message: string, url = LINK): ShareLinkRequest => ({
  url,
  content: { message, url },
  copiedTitle: 'Link copied',
  copiedMessage: 'Share link copied to clipboard',
});

describe('shareOrCopyLink', () => {
  it.each([
    {
      name: 'the message is the link',
      message: ` ${LINK} `,
      sheet: { url: LINK },
    },
    {
      name: 'the message holds the link',
      message: `I learned "Hund": ${LINK}`,
      sheet: { text: `I learned "Hund": ${LINK}` },
    },
    {
      name: 'the message has no link',
      message: 'Look at this',
      sheet: { text: 'Look at this', url: LINK },
    },
  ])('hands the share sheet the right content when $name, and copies nothing', async ({ message, sheet }) => {
    const seen = engine({ share: 'accepts', clipboard: 'writes' });
    await shareOrCopyLink(request(message));
    expect(seen.shared).toEqual([sheet]);
    expect(seen.copied).toEqual([]);
    expect(seen.notices).toEqual([]);
  });

  it.each([
    { name: 'no share sheet', share: undefined, userAgent: undefined },
    {
      name: 'a dismissed share sheet',
      share: 'dismissed' as const,
      userAgent: undefined,
    },
    {
      name: 'a Windows user agent',
      share: 'accepts' as const,
      userAgent: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)',
    },
  ])('with $name copies the link and says so', async ({ share, userAgent }) => {
    const seen = engine({ share, clipboard: 'writes', userAgent });
    await shareOrCopyLink(request(LINK));
    if (userAgent) expect(seen.shared).toEqual([]);
    expect(seen.copied).toEqual([LINK]);
    expect(seen.notices).toEqual([{ message: 'Link copied\n\nShare link copied to clipboard' }]);
  });

  it.each([
    { name: 'missing', clipboard: undefined },
    { name: 'refusing', clipboard: 'refuses' as const },
  ])('with the clipboard $name shows the link itself', async ({ clipboard }) => {
    const seen = engine({ clipboard });
    await expect(shareOrCopyLink(request(LINK))).resolves.toBeUndefined();
    expect(seen.notices).toEqual([{ message: `Link copied\n\n${LINK}` }]);
  });
});

describe('shareVocabularyLink', () => {
  const storyFetches = (status: number) => {
    const requested: string[] = [];
    const service = fakeService({
      'POST /v1/shares': () => ({
        status: 201,
        body: { data: { url: LINK, token: 'tok123' } },
      }),
    });
    const serviceFetch = globalThis.fetch;
    vi.stubGlobal('fetch', async (input: Request | string) => {
      const url = typeof input === 'string' ? input : input.url;
      if (!url.endsWith('/story.png')) return serviceFetch(input as Request);
      requested.push(url);
      return new Response(status === 200 ? new Blob([new Uint8Array([137, 80, 78, 71])]) : null, { status });
    });
    return { service, requested };
  };

  it('in a desktop window without a share sheet copies the link, says so, then opens the story image in the browser', async () => {
    const notices: { message: string; title?: string }[] = [];
    fake = installFakeHostBridge({
      commands: { 'plugin:shell|open': () => null },
      message: (message, options) => void notices.push({ message, title: options?.title }),
    });
    const seen = engine({ clipboard: 'writes' });
    const { service } = storyFetches(200);
    await shareVocabularyLink('uv-7', 'Hund', client);
    expect(service.requests.map((r) => [r.line, r.body])).toEqual([
      ['POST /v1/shares', { subjectType: 'Vocabulary', subjectId: 'uv-7' }],
    ]);
    expect(seen.copied).toEqual([LINK]);
    expect(notices).toEqual([{ title: 'Link copied', message: 'Share link copied to clipboard' }]);
    expect(fake.calls).toEqual([{ command: 'plugin:shell|open', args: { path: `${LINK}/story.png` } }]);
  });

  it('in a plain browser downloads the story image, and ignores a failed one', async () => {
    engine({ clipboard: 'writes' });
    const clicks: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(this.download);
    });
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const revoked = vi.spyOn(URL, 'revokeObjectURL');
    const { requested } = storyFetches(200);
    await shareVocabularyLink('uv-7', 'Hund', client);
    expect(requested).toEqual([`${LINK}/story.png`]);
    expect(clicks).toEqual(['korvel-story-Hund-1700000000000.png']);
    expect(revoked).toHaveBeenCalledTimes(1);

    vi.unstubAllGlobals();
    engine({ clipboard: 'writes' });
    storyFetches(404);
    await expect(shareStoryImage(LINK, 'Hund')).rejects.toThrow('Story image request failed (404)');
    await expect(shareVocabularyLink('uv-7', 'Hund', client)).resolves.toBeUndefined();
  });

  it('throws a refused share request as it came and neither copies nor opens anything', async () => {
    fake = installFakeHostBridge({
      commands: { 'plugin:shell|open': () => null },
    });
    const seen = engine({ clipboard: 'writes' });
    const refusal = {
      errorCode: 'shares.subject.not_found',
      code: 404,
      message: 'no',
      params: {},
    };
    fakeService({ 'POST /v1/shares': () => ({ status: 404, body: refusal }) });
    await expect(shareVocabularyLink('uv-7', 'Hund', client)).rejects.toEqual(refusal);
    await expect(sharePhraseLink('p-1', client)).rejects.toEqual(refusal);
    expect(seen.copied).toEqual([]);
    expect(fake.calls).toEqual([]);
  });

  it('shares a phrase by its id, without a story image', async () => {
    fake = installFakeHostBridge({
      commands: { 'plugin:shell|open': () => null },
    });
    const seen = engine({ clipboard: 'writes' });
    const { service, requested } = storyFetches(200);
    await sharePhraseLink('p-1', client);
    expect(service.requests[0]?.body).toEqual({
      subjectType: 'Phrase',
      subjectId: 'p-1',
    });
    expect(seen.copied).toEqual([LINK]);
    expect(requested).toEqual([]);
    expect(fake.calls).toEqual([]);
  });
});
