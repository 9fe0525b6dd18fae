import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { listPendingVocabularies, enqueuePendingVocabulary } from './pending-vocabularies';
import { signIn } from '../resources/words/words-test-kit';
import { useOfflineQueueSync } from './use-offline-queue-sync';

let posts = 0;

beforeEach(() => {
  localStorage.clear();
  posts = 0;
  vi.stubGlobal('fetch', async () => {
    posts += 1;
    return new Response('{"data":{}}', {
      status: 201,
      headers: { 'Content-Type': 'application/json' },
    });
  });
});
afterEach(() => vi.unstubAllGlobals());

function mountSync(userId: string | null) {
  signIn(userId);
  const queryClient = new QueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
  return renderHook(() => useOfflineQueueSync(), { wrapper });
}

function pageBecomes(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', {
    value: state,
    configurable: true,
  });
  document.dispatchEvent(new Event('visibilitychange'));
}

const queued = async () => (await listPendingVocabularies()).length;

it('is idle while signed out and drains at once on sign-in', async () => {
  await enqueuePendingVocabulary({ language: 'de', lemma: 'Hund' }, null);
  const hook = mountSync(null);
  pageBecomes('visible');
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(posts).toBe(0);

  act(() => signIn('learner-1'));
  await waitFor(async () => expect(await queued()).toBe(0));
  expect(posts).toBe(1);
  hook.unmount();
});

it('drains again each time the page becomes visible, not when it is hidden', async () => {
  const hook = mountSync('learner-1');
  await waitFor(async () => expect(await queued()).toBe(0));

  await enqueuePendingVocabulary({ language: 'de', lemma: 'Hund' }, 'learner-1');
  act(() => pageBecomes('hidden'));
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(await queued()).toBe(1);

  act(() => pageBecomes('visible'));
  await waitFor(async () => expect(await queued()).toBe(0));
  expect(posts).toBe(1);

  hook.unmount();
  await enqueuePendingVocabulary({ language: 'de', lemma: 'Katze' }, 'learner-1');
  act(() => pageBecomes('visible'));
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(await queued()).toBe(1);
});
