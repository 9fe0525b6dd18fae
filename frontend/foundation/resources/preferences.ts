// The learner's preferences: one shared query per window.
import { useQuery } from '@tanstack/react-query';
import type { ApiClient } from '../api/api-client';
import type { components } from '../api/schema';

export type Preferences = components['schemas']['Preferences'];

export const PREFERENCES_QUERY_KEY = ['preferences'] as const;

export function usePreferences(client: ApiClient) {
  return useQuery({
    queryKey: PREFERENCES_QUERY_KEY,
    queryFn: async ({ signal }): Promise<Preferences> => {
      const { data, error } = await client.GET('/v1/preferences', { signal });
      if (error !== undefined) throw error;
      return data.data;
    },
  });
}
