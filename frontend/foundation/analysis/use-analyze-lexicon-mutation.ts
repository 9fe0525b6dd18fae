// The plain word analysis as a mutation of the query cache.
import { useMutation } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../api/api-client';
import type { LexiconAnalysis, LexiconAnalyzeRequest } from './analysis-types';

export function useAnalyzeLexiconMutation(client: ApiClient = apiClient) {
  return useMutation({
    mutationFn: async (body: LexiconAnalyzeRequest): Promise<LexiconAnalysis> => {
      const { data, error } = await client.POST('/v1/lexicons/analyze', {
        body,
      });
      // The failure body is thrown as it stands; callers turn it into text with toApiError.
      if (error !== undefined) throw error;
      if (data === undefined) throw new Error('The analysis answer had no body.');
      return data.data;
    },
  });
}
