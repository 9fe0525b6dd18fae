// Shows screens in component tests as the program does: in a router at an address, inside the
// theme and with a query cache of their own.
import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import { createMemoryRouter, RouterProvider, type RouteObject } from 'react-router';
import { newQueryClient } from '../resources/words/words-test-kit';
import { ThemeProvider } from '../theme/theme-provider';

/** Renders `routes` at `address`; gives the router (where the screen went) and the query cache. */
export function openScreen(
  routes: RouteObject[],
  address: string,
  queryClient: QueryClient = newQueryClient(),
) {
  const router = createMemoryRouter(routes, { initialEntries: [address] });
  render(
    <QueryClientProvider client={queryClient}>
      <ThemeProvider>
        <RouterProvider router={router} />
      </ThemeProvider>
    </QueryClientProvider>,
  );
  return { router, queryClient };
}
