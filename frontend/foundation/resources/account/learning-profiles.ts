// The learner's learning profiles, and the active one's id that scopes the resource caches.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import type { ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { PREFERENCES_QUERY_KEY } from './preferences';
import { bodyOf, dataOf } from '../service-result';

export type LearningProfile = components['schemas']['LearningProfile'];

export const LEARNING_PROFILES_QUERY_KEY = ['learning-profiles'] as const;

export function useLearningProfiles(client: ApiClient, { enabled = true }: { enabled?: boolean } = {}) {
  return useQuery({
    queryKey: LEARNING_PROFILES_QUERY_KEY,
    enabled,
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/preferences/profiles', { signal })) ?? [],
  });
}

/** The profile marked default, else the first one; undefined while loading or without profiles. */
export function activeProfileId(profiles: readonly LearningProfile[] | undefined): string | undefined {
  return (profiles?.find((profile) => profile.isDefault) ?? profiles?.[0])?.id;
}

/**
 * The id that scopes the profile-scoped caches (second element of their keys). It separates
 * the caches of different profiles and is never sent: the service works on the active profile.
 */
export function useActiveProfileId(client: ApiClient): string | undefined {
  const { data } = useLearningProfiles(client);
  return activeProfileId(data);
}

/**
 * Makes the profile of `targetLanguage` the active one. When the cached list has a profile of
 * that language it becomes the only default at once, so every profile-scoped key changes
 * before the service is asked again; then the list and the preferences are fetched again and
 * the mutation ends when both are in.
 */
export function useSwitchLearningProfileMutation(client: ApiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (targetLanguage: string): Promise<void> => {
      bodyOf(await client.PATCH('/v1/preferences', { body: { targetLanguage } }));
    },
    onSuccess: async (_, targetLanguage) => {
      const cached = queryClient.getQueryData<LearningProfile[]>(LEARNING_PROFILES_QUERY_KEY);
      if (cached?.some((profile) => profile.targetLanguage === targetLanguage)) {
        queryClient.setQueryData<LearningProfile[]>(
          LEARNING_PROFILES_QUERY_KEY,
          cached.map((profile) => ({ ...profile, isDefault: profile.targetLanguage === targetLanguage })),
        );
      }
      await Promise.all([
        queryClient.refetchQueries({ queryKey: LEARNING_PROFILES_QUERY_KEY }),
        queryClient.refetchQueries({ queryKey: PREFERENCES_QUERY_KEY }),
      ]);
    },
  });
}
