// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { openExternalUrl } from './external-links';
import { installFakeHostBridge, type FakeHostBridge } from './fake-host-bridge';

let fake: FakeHostBridge | null = null;
afterEach(() => {
  fake?.remove();
  fake = null;
  vi.restoreAllMocks();
});

const shellOpens = () => installFakeHostBridge({ commands: { 'plugin:shell|open': () => null } });

describe('openExternalUrl', () => {
  it.each([
    { url: 'https://korvel.app/guide', opened: 'https://korvel.app/guide' },
    {
      url: '  https://korvel.app/guide \n',
      opened: 'https://korvel.app/guide',
    },
    // The shell opener takes only lower-case schemes; the rest of the address is kept.
    { url: 'HTTPS://KORVEL.APP/', opened: 'https://KORVEL.APP/' },
    { url: 'Http://example.org', opened: 'http://example.org' },
    { url: 'mailto:help@korvel.app', opened: null },
    { url: 'tel:123456', opened: null },
    { url: '/guide', opened: null },
    { url: 'korvel://callback?code=1', opened: null },
    { url: 'javascript:alert(1)', opened: null },
    { url: 'https:/korvel.app', opened: null },
    { url: 'ftp://example.org', opened: null },
    { url: '', opened: null },
  ])('"$url" in the desktop opens $opened with the shell', async ({ url, opened }) => {
    fake = shellOpens();
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(openExternalUrl(url)).resolves.toBeUndefined();
    expect(fake.calls).toEqual(opened ? [{ command: 'plugin:shell|open', args: { path: opened } }] : []);
    expect(open).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'a plain browser', install: () => null },
    {
      name: 'a failing shell opener',
      install: () =>
        installFakeHostBridge({
          commands: {
            'plugin:shell|open': () => {
              throw 'Command plugin:shell|open not allowed by ACL';
            },
          },
        }),
    },
  ])('opens a new browsing context without opener in $name', async ({ install }) => {
    fake = install();
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openExternalUrl(' https://korvel.app/how-to ');
    expect(open).toHaveBeenCalledWith('https://korvel.app/how-to', '_blank', 'noopener');
  });

  it('never rejects, also when the browser refuses to open', async () => {
    vi.spyOn(window, 'open').mockImplementation(() => {
      throw new Error('blocked');
    });
    await expect(openExternalUrl('https://korvel.app')).resolves.toBeUndefined();
  });
});
