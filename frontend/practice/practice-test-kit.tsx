// A small world for the practice screens' tests: a screen under a memory router with the
// interface texts and a fresh query cache, and the service's answer to a completed session.
import { QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { I18nextProvider } from 'react-i18next';
import { createMemoryRouter, RouterProvider, type RouteObject } from 'react-router';
import { i18n } from '../foundation/i18n/runtime';
import { newQueryClient } from '../foundation/resources/words/words-test-kit';

/** Renders the routes at `path`; `wrapper` gives a hook rendered beside them the same cache. */
export function renderRoutes(routes: RouteObject[], path: string) {
  const router = createMemoryRouter(routes, { initialEntries: [path] });
  const queryClient = newQueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
    </I18nextProvider>
  );
  render(<RouterProvider router={router} />, { wrapper });
  return { router, queryClient, wrapper };
}

/** The service's answer to the completion of session `sessionId`. */
export const completionAnswer = (sessionId: string) => ({
  status: 200,
  body: {
    data: {
      sessionId,
      score: 100,
      completionTimeMs: 1,
      countsTowardLeaderboard: true,
      streakCredited: true,
      currentStreak: 1,
    },
  },
});
