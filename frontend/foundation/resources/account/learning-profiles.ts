// The learner's learning profiles, and the active one's id that scopes the resource caches.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { bodyOf, dataOf } from '../service-result';
import { accountKeys } from './account-keys';

export type LearningProfile = components['schemas']['LearningProfile'];

export function useLearningProfiles(
  { enabled = true }: { enabled?: boolean } = {},
  client: ApiClient = apiClient,
) {
  return useQuery({
    queryKey: accountKeys.learningProfiles,
    enabled,
    // Anything but a list (a broken answer) reads as no profiles rather than breaking every
    // screen that asks for the active one.
    queryFn: async ({ signal }) => {
      const profiles: unknown = dataOf(await client.GET('/v1/preferences/profiles', { signal }));
      return Array.isArray(profiles) ? (profiles as LearningProfile[]) : [];
    },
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
export function useActiveProfileId(client: ApiClient = apiClient): string | undefined {
  const { data } = useLearningProfiles(undefined, client);
  return activeProfileId(data);
}

/**
 * Makes the profile of `targetLanguage` the active one. When the cached list has a profile of
 * that language it becomes the only default at once, so every profile-scoped key changes
 * before the service is asked again; then the list and the preferences are fetched again and
 * the mutation ends when both are in.
 */
export function useSwitchLearningProfileMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (targetLanguage: string): Promise<void> => {
      bodyOf(await client.PATCH('/v1/preferences', { body: { targetLanguage } }));
    },
    onSuccess: async (_, targetLanguage) => {
      const cached = queryClient.getQueryData<LearningProfile[]>(accountKeys.learningProfiles);
      if (cached?.some((profile) => profile.targetLanguage === targetLanguage)) {
        queryClient.setQueryData<LearningProfile[]>(
          accountKeys.learningProfiles,
          cached.map((profile) => ({ ...profile, isDefault: profile.targetLanguage === targetLanguage })),
        );
      }
      await Promise.all([
        queryClient.refetchQueries({ queryKey: accountKeys.learningProfiles }),
        queryClient.refetchQueries({ queryKey: accountKeys.preferences }),
      ]);
    },
  });
}
