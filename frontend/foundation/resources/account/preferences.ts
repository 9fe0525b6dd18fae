// The learner's preferences: one shared query per window.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { dataOf } from '../service-result';
import { accountKeys } from './account-keys';

export type Preferences = components['schemas']['Preferences'];

/** `enabled` false keeps this caller from asking (the cached record is still given). */
export function usePreferences(
  { enabled = true }: { enabled?: boolean } = {},
  client: ApiClient = apiClient,
) {
  return useQuery({
    queryKey: accountKeys.preferences,
    enabled,
    queryFn: async ({ signal }): Promise<Preferences> =>
      dataOf(await client.GET('/v1/preferences', { signal })),
  });
}

/**
 * Sends the given members only (one setting at a time from the settings sheets); the
 * preferences are fetched again afterwards.
 */
export function useUpdatePreferenceMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (members: Partial<Preferences>): Promise<Preferences> =>
      dataOf(await client.PATCH('/v1/preferences', { body: members })),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: accountKeys.preferences }),
  });
}

/** The learner's two languages from the cached preferences; "en" while unknown. */
export function useLearningLanguages() {
  // Reads the cache only: the preference resources fetch it.
  const { data } = usePreferences({ enabled: false });
  return {
    nativeLanguage: data?.nativeLanguage || 'en',
    targetLanguage: data?.targetLanguage || 'en',
  };
}
