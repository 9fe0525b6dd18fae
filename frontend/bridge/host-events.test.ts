import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from './fake-host-bridge';
import type { HostEventHandler, HostUnlisten } from './host-bridge';
import { canListenToHostEvents, listenToHostEvent } from './host-events';

let fake: FakeHostBridge | null = null;
afterEach(() => {
  fake?.remove();
  fake = null;
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('listenToHostEvent', () => {
  it('does nothing in a plain browser', () => {
    expect(canListenToHostEvents()).toBe(false);
    const stop = listenToHostEvent('clipboard-capture', () => {
      throw new Error('never heard');
    });
    expect(() => stop()).not.toThrow();
  });

  it('hands each payload of its event to the handler until stopped', async () => {
    fake = installFakeHostBridge({ label: 'capture' });
    expect(canListenToHostEvents()).toBe(true);
    const heard: unknown[] = [];
    const stop = listenToHostEvent('clipboard-capture', (payload) => heard.push(payload));
    await settle();
    fake.emit('clipboard-capture', { text: 'one', sourceUrl: null });
    fake.emit('quit-onboarding', null);
    fake.emit('clipboard-capture', { text: 'two', sourceUrl: null });
    stop();
    await settle();
    fake.emit('clipboard-capture', { text: 'three', sourceUrl: null });
    expect(heard).toEqual([
      { text: 'one', sourceUrl: null },
      { text: 'two', sourceUrl: null },
    ]);
    expect(fake.listenerCount('clipboard-capture')).toBe(0);
  });

  it('removes a listener whose registration completes after it was stopped', async () => {
    fake = installFakeHostBridge();
    let confirm: (stop: HostUnlisten) => void = () => {};
    let removed = 0;
    fake.bridge.event.listen = () =>
      new Promise<HostUnlisten>((resolve) => {
        confirm = resolve;
      });
    const stop = listenToHostEvent('quit-onboarding', () => {});
    stop();
    confirm(() => {
      removed += 1;
    });
    await settle();
    expect(removed).toBe(1);
  });

  it('hears nothing after stop even when the host still delivers', async () => {
    fake = installFakeHostBridge();
    const heard: unknown[] = [];
    fake.bridge.event.listen = async <T>(_event: string, handler: HostEventHandler<T>) => {
      setTimeout(() => handler({ event: 'quit-onboarding', payload: 'late' as T }), 0);
      return () => {};
    };
    listenToHostEvent('quit-onboarding', (payload) => heard.push(payload))();
    await settle();
    await settle();
    expect(heard).toEqual([]);
  });

  it('swallows a failed registration', async () => {
    fake = installFakeHostBridge();
    fake.bridge.event.listen = async () => {
      throw 'event.listen not allowed';
    };
    const stop = listenToHostEvent('deep-link://new-url', () => {});
    await settle();
    expect(() => stop()).not.toThrow();
    fake.bridge.event.listen = () => {
      throw new Error('broken at once');
    };
    expect(() => listenToHostEvent('deep-link://new-url', () => {})()).not.toThrow();
  });
});
