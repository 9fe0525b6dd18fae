// Deleting the learner's account; the caller signs out afterwards.
import { useMutation } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import { bodyOf } from '../service-result';

export function useDeleteAccountMutation(client: ApiClient = apiClient) {
  return useMutation({
    mutationFn: async (): Promise<void> => {
      bodyOf(await client.DELETE('/v1/account'));
    },
  });
}
