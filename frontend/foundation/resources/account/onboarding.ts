// Onboarding: the choices it offers, its completion, and the help-guide tours.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { type Preferences } from './preferences';
import { dataOf } from '../service-result';
import { accountKeys } from './account-keys';

export type OnboardingOptions = components['schemas']['OnboardingOptions'];
export type OnboardingOption = components['schemas']['OnboardingOption'];
export type OnboardingSubmission = components['schemas']['OnboardingSubmission'];

export function useOnboardingOptions(client: ApiClient = apiClient) {
  return useQuery({
    queryKey: accountKeys.onboardingOptions,
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/onboarding/options', { signal })),
    staleTime: 3_600_000,
  });
}

/** Finishes onboarding; its answer goes into the preferences cache, which is then refreshed. */
export function useCompleteOnboardingMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (submission: OnboardingSubmission): Promise<Preferences> =>
      dataOf(await client.POST('/v1/onboarding', { body: submission })),
    onSuccess: (preferences) => {
      queryClient.setQueryData(accountKeys.preferences, preferences);
      return queryClient.invalidateQueries({ queryKey: accountKeys.preferences });
    },
  });
}

/** Marks a tour completed; the answer replaces the cached preferences without another request. */
export function useCompleteTourMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (code: string): Promise<Preferences> =>
      dataOf(await client.POST('/v1/onboarding/tours/{code}', { params: { path: { code } } })),
    onSuccess: (preferences) => queryClient.setQueryData(accountKeys.preferences, preferences),
  });
}

type Translate = (key: string) => string | undefined | null;

/**
 * The text of an option: the interface text of its code when `translate` gives one, else its
 * label in `language`, else its English label, else the code.
 */
export function resolveOnboardingOptionLabel(
  option: OnboardingOption,
  language: string,
  translate?: Translate,
): string {
  const translated = translate?.(option.code);
  if (translated) return translated;
  return option.labels[language] ?? option.labels.en ?? option.code;
}
