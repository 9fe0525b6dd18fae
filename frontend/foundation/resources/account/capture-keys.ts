// The keys of the learner's paired browser extensions.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { bodyOf } from '../service-result';
import { accountKeys } from './account-keys';

export type CaptureKey = components['schemas']['CaptureKey'];

export function useCaptureKeys(client: ApiClient = apiClient) {
  return useQuery({
    queryKey: accountKeys.captureKeys,
    queryFn: async ({ signal }): Promise<CaptureKey[]> =>
      bodyOf(await client.GET('/v1/capture-keys', { signal }))?.data ?? [],
  });
}

export function useRevokeCaptureKeyMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (id: string): Promise<void> => {
      bodyOf(await client.DELETE('/v1/capture-keys/{id}', { params: { path: { id } } }));
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: accountKeys.captureKeys }),
  });
}

/** Claims the pairing code a browser extension shows. */
export function useClaimPairingMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (code: string): Promise<void> => {
      bodyOf(await client.POST('/v1/capture-keys/pairings/{code}/claim', { params: { path: { code } } }));
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: accountKeys.captureKeys }),
  });
}
