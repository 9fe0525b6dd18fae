import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, render } from '@testing-library/react';
import { useEffect } from 'react';
import { I18nextProvider } from 'react-i18next';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeAll, expect, it, vi } from 'vitest';
import { i18n, init } from '../i18n/runtime';
import { GlobalHooks } from './global-hooks';

// Every hook module is wrapped so that each hook notes, in an effect of its own placed before
// the hook's effects, that its effects are running.
const { effectsRun, traceHooks } = vi.hoisted(() => {
  const effectsRun: string[] = [];
  const traceHooks = (module: Record<string, unknown>) =>
    Object.fromEntries(
      Object.entries(module).map(([name, value]) => [
        name,
        name.startsWith('use') && typeof value === 'function'
          ? (...args: unknown[]) => {
              useEffect(() => void effectsRun.push(name), []);
              return (value as (...args: unknown[]) => unknown)(...args);
            }
          : value,
      ]),
    );
  return { effectsRun, traceHooks };
});

vi.mock('./platform-hooks', async (original) => traceHooks(await original()));
vi.mock('./use-session-scoped-reset', async (original) => traceHooks(await original()));
vi.mock('../queues/use-offline-queue-sync', async (original) => traceHooks(await original()));
vi.mock('./use-locale-sync', async (original) => traceHooks(await original()));
vi.mock('./use-device-preference-syncs', async (original) => traceHooks(await original()));
vi.mock('./use-theme-sync', async (original) => traceHooks(await original()));
vi.mock('./use-app-icon-sync', async (original) => traceHooks(await original()));
vi.mock('./use-lock-screen-practice', async (original) => traceHooks(await original()));
vi.mock('./desktop-capture-hooks', async (original) => traceHooks(await original()));
vi.mock('./use-session-registration', async (original) => traceHooks(await original()));

beforeAll(init);
afterEach(cleanup);

// Signed out: the hooks mount without asking the service for anything.
it('runs the effects of the global hooks in their fixed order at mount', () => {
  render(
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={new QueryClient()}>
        <MemoryRouter>
          <GlobalHooks />
        </MemoryRouter>
      </QueryClientProvider>
    </I18nextProvider>,
  );
  expect(effectsRun).toEqual([
    'useSessionScopedReset',
    'useForegroundRefetch',
    'useOfflineQueueSync',
    'useLocaleSync',
    'useDeviceLocaleSync',
    'useTimezoneSync',
    'useOrientationLock',
    'useThemeSync',
    'useShareExtensionTheme',
    'useAppIconSync',
    'usePushRegistration',
    'useLockScreenPractice',
    'useDesktopClipboardCapture',
    'useDesktopTrayMenu',
    'useSessionRegistration',
  ]);
});
