// @vitest-environment happy-dom
// The plain browser's sign-in window from both sides: the page that opens it and waits, and
// the page inside it that comes back to the callback address.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { openBrowserAuthWindow, returnToOpener } from './browser-auth-window';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const callback = `${location.origin}/callback`;

describe('returnToOpener', () => {
  it.each([
    {
      name: 'a sign-in window back at the callback',
      opened: true,
      address: `${callback}?code=c&state=s`,
      handsBack: true,
    },
    {
      name: 'a sign-in window elsewhere',
      opened: true,
      address: `${location.origin}/vocabulary`,
      handsBack: false,
    },
    {
      name: 'a page nobody opened, at the callback',
      opened: false,
      address: `${callback}?code=c`,
      handsBack: false,
    },
  ])('$name hands its address back: $handsBack', ({ opened, address, handsBack }) => {
    const opener = { postMessage: vi.fn() };
    vi.stubGlobal('opener', opened ? opener : null);
    vi.stubGlobal('location', new URL(address));
    const close = vi.spyOn(window, 'close').mockImplementation(() => {});
    expect(returnToOpener(callback)).toBe(handsBack);
    expect(opener.postMessage.mock.calls).toEqual(
      handsBack ? [[{ type: 'korvel-auth-return', url: address }, location.origin]] : [],
    );
    expect(close).toHaveBeenCalledTimes(handsBack ? 1 : 0);
  });
});

describe('openBrowserAuthWindow', () => {
  it('settles without an address when no window can be opened', async () => {
    vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(openBrowserAuthWindow('https://id.example/auth', callback)).resolves.toEqual({
      opened: false,
      address: null,
    });
  });

  it('settles without an address once the learner closed the window', async () => {
    vi.useFakeTimers();
    const popup = { closed: false };
    vi.spyOn(window, 'open').mockReturnValue(popup as unknown as Window);
    let settled: unknown = 'waiting';
    void openBrowserAuthWindow('https://id.example/auth', callback).then((result) => (settled = result));
    await vi.advanceTimersByTimeAsync(3000);
    expect(settled).toBe('waiting');
    popup.closed = true;
    await vi.advanceTimersByTimeAsync(1000);
    expect(settled).toEqual({ opened: true, address: null });
  });

  it('takes only its own window coming back to the callback address', async () => {
    const popup = { closed: false };
    vi.spyOn(window, 'open').mockReturnValue(popup as unknown as Window);
    const waiting = openBrowserAuthWindow('https://id.example/auth', callback);
    const send = (source: unknown, url: string, origin = location.origin) =>
      window.dispatchEvent(
        new MessageEvent('message', {
          origin,
          source: source as Window,
          data: { type: 'korvel-auth-return', url },
        }),
      );
    send({ closed: false }, `${callback}?code=other-window`);
    send(popup, `${callback}?code=foreign`, 'https://evil.example');
    send(popup, `${location.origin}/elsewhere?code=x`);
    send(popup, `${callback}?code=mine`);
    await expect(waiting).resolves.toEqual({ opened: true, address: `${callback}?code=mine` });
  });
});
