import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { usePreloadWordBankWhenSettled } from './tab-preparation';

const loaded = vi.hoisted(() => ({ wordBank: false }));
vi.mock('../../routes/(protected)/vocabularys', () => {
  loaded.wordBank = true;
  return { default: () => null };
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("the word bank's code", () => {
  it('loads once the first screen has its answers and the page is idle, not before', async () => {
    const idle: (() => void)[] = [];
    vi.stubGlobal('requestIdleCallback', (task: () => void) => idle.push(task));
    vi.stubGlobal('cancelIdleCallback', () => {});
    const queryClient = new QueryClient();
    let answer!: (value: string) => void;
    void queryClient.fetchQuery({
      queryKey: ['home'],
      queryFn: () => new Promise<string>((resolve) => (answer = resolve)),
    });
    renderHook(usePreloadWordBankWhenSettled, {
      wrapper: ({ children }: { children: ReactNode }) => (
        <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
      ),
    });

    // The home screen is still waiting for the service.
    await Promise.resolve();
    expect(idle).toHaveLength(0);
    answer('ready');
    await waitFor(() => expect(idle).toHaveLength(1));
    expect(loaded.wordBank).toBe(false);
    idle[0]!();
    await waitFor(() => expect(loaded.wordBank).toBe(true));
    // Later answers load nothing again.
    await queryClient.fetchQuery({ queryKey: ['later'], queryFn: () => 'more' });
    expect(idle).toHaveLength(1);
  });
});
