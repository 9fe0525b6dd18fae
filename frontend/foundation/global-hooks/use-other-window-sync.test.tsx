import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useAuthStore } from '../auth/auth-store';
import { accessTokenFor } from '../auth/fake-identity-server';
import { TOKEN_KEYS } from '../auth/token-storage';
import { announceWordsChanged } from '../windows/other-window';
import { useOtherWindowSync } from './use-other-window-sync';

// What the other window's copy of the front end does, seen from this one.
const otherWindow = {
  savesAWord: () =>
    new BroadcastChannel('korvel-word-bank').postMessage({ type: 'words-changed', from: 'other' }),
  storesToken: (token: string | null) => {
    if (token === null) localStorage.removeItem(TOKEN_KEYS.accessToken);
    else localStorage.setItem(TOKEN_KEYS.accessToken, token);
    window.dispatchEvent(new StorageEvent('storage', { key: TOKEN_KEYS.accessToken, newValue: token }));
  },
};

const SHOWN_KEYS = [
  ['user-vocabularies', 'p1', { search: '' }],
  ['vocabulary-stats', 'p1'],
  ['practice-queue', 'p1'],
  ['exercise-stats', 'p1'],
];

function mountIn(queryClient: QueryClient) {
  for (const key of [...SHOWN_KEYS, ['preferences']]) queryClient.setQueryData(key, { data: 'cached' });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
  return renderHook(() => useOtherWindowSync(), { wrapper });
}

const staleKeys = (queryClient: QueryClient) =>
  queryClient
    .getQueryCache()
    .getAll()
    .filter((query) => query.state.isInvalidated)
    .map((query) => query.queryKey[0]);

beforeEach(() => {
  localStorage.clear();
  useAuthStore.setState({ isLoading: false, isAuthenticated: false, user: null, accessToken: null });
});
afterEach(cleanup);

describe('words changed in the other window', () => {
  it('reads again the word bank, home and statistics of this window, and nothing else', async () => {
    const queryClient = new QueryClient();
    mountIn(queryClient);
    otherWindow.savesAWord();
    await waitFor(() =>
      expect(staleKeys(queryClient).sort()).toEqual(
        ['exercise-stats', 'practice-queue', 'user-vocabularies', 'vocabulary-stats'].sort(),
      ),
    );
  });

  it('is not heard by the window that announced it', async () => {
    const queryClient = new QueryClient();
    mountIn(queryClient);
    announceWordsChanged();
    // A later announcement of the other window shows the channel is delivering.
    otherWindow.savesAWord();
    await waitFor(() => expect(staleKeys(queryClient)).toContain('user-vocabularies'));
    queryClient.setQueryData(['user-vocabularies', 'p1', { search: '' }], { data: 'fresh' });
    announceWordsChanged();
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(staleKeys(queryClient)).not.toContain('user-vocabularies');
  });
});

describe('the session changed in the other window', () => {
  it('is adopted here: a sign-in signs this window in, a sign-out signs it out', async () => {
    mountIn(new QueryClient());
    otherWindow.storesToken(accessTokenFor({ preferred_username: 'ada' }));
    await waitFor(() => expect(useAuthStore.getState().user?.username).toBe('ada'));
    otherWindow.storesToken(null);
    await waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(false));
  });

  it('ignores changes of other stored values', async () => {
    mountIn(new QueryClient());
    localStorage.setItem(TOKEN_KEYS.accessToken, accessTokenFor());
    window.dispatchEvent(new StorageEvent('storage', { key: 'korvel_theme', newValue: 'dark' }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });
});
