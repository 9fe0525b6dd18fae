// The learner's learning profiles, and the active one's id that scopes the resource caches.
import { useQuery } from '@tanstack/react-query';
import type { ApiClient } from '../api/api-client';
import type { components } from '../api/schema';
import { dataOf } from './service-result';

export type LearningProfile = components['schemas']['LearningProfile'];

export const LEARNING_PROFILES_QUERY_KEY = ['learning-profiles'] as const;

export function useLearningProfiles(client: ApiClient) {
  return useQuery({
    queryKey: LEARNING_PROFILES_QUERY_KEY,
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
