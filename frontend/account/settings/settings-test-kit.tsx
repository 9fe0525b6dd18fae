// A small world for the settings sheets' tests: the interface texts, a query cache, a theme
// and a router around a sheet, and a fake service that keeps the preferences it is sent.
import { render } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { I18nextProvider } from 'react-i18next';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { i18n } from '../../foundation/i18n/runtime';
import type { Preferences } from '../../foundation/resources/account/preferences';
import {
  fakeService,
  newQueryClient,
  type RouteAnswer,
} from '../../foundation/resources/words/words-test-kit';
import { ThemeProvider } from '../../foundation/theme/theme-provider';

type Routes = Record<string, (request: Request) => RouteAnswer | Promise<RouteAnswer>>;

export const failure = (status = 500): RouteAnswer => ({
  status,
  body: { errorCode: 'common.internal', message: 'broken', code: status },
});

/**
 * A service whose preferences start as `preferences` and take every PATCH that `patch` lets
 * through (all by default); `routes` answers the rest.
 */
export function preferenceService(
  preferences: Preferences,
  {
    routes = {},
    patch = () => true,
  }: { routes?: Routes; patch?: (body: Partial<Preferences>) => boolean } = {},
) {
  const stored = { ...preferences };
  const service = fakeService({
    'GET /v1/preferences': () => ({ status: 200, body: { data: stored } }),
    'PATCH /v1/preferences': async (request) => {
      const body = (await request.json()) as Partial<Preferences>;
      if (!patch(body)) return failure();
      Object.assign(stored, body);
      return { status: 200, body: { data: stored } };
    },
    ...routes,
  });
  const patches = () => service.linesOf('PATCH /v1/preferences').map((request) => request.body);
  return { ...service, stored, patches };
}

function Location() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname + location.search}</output>;
}

/** Renders a sheet as the profile screen shows it; the current address reads from `location`. */
export function renderSheet(sheet: ReactNode, { scheme = 'dark' as 'dark' | 'light' } = {}) {
  const queryClient = newQueryClient();
  const view = render(
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={queryClient}>
        <ThemeProvider mode={scheme}>
          <MemoryRouter initialEntries={['/profile']}>
            <Routes>
              <Route path="*" element={sheet} />
            </Routes>
            <Location />
          </MemoryRouter>
        </ThemeProvider>
      </QueryClientProvider>
    </I18nextProvider>,
  );
  return { view, queryClient };
}
