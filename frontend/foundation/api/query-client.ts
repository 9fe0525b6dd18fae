// The query cache that holds the service's data, one per window.
import { QueryClient } from '@tanstack/react-query';

/** A new query cache with the defaults every service query starts from (hooks may override). */
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        // One repeat, a second after the failure.
        retry: 1,
        retryDelay: 1_000,
        staleTime: 30_000,
        gcTime: 300_000,
        refetchOnWindowFocus: true,
        refetchOnReconnect: true,
        refetchOnMount: true,
      },
      mutations: {
        retry: false,
      },
    },
  });
}
