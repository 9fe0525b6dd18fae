// What the learner sends about the program and its content; nothing is cached.
import { useMutation } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { dataOf } from '../service-result';

export type FeedbackSubmission = components['schemas']['FeedbackSubmission'];
export type ReportSubmission = components['schemas']['ReportSubmission'];

export function useSubmitFeedbackMutation(client: ApiClient = apiClient) {
  return useMutation({
    mutationFn: async (feedback: FeedbackSubmission) =>
      dataOf(await client.POST('/v1/feedback', { body: feedback })),
  });
}

/** A report of wrong content; a blank suggestion is left out. */
export function useSubmitReportMutation(client: ApiClient = apiClient) {
  return useMutation({
    mutationFn: async ({ suggestion, ...report }: ReportSubmission) =>
      dataOf(
        await client.POST('/v1/reports', {
          body: suggestion?.trim() ? { ...report, suggestion } : report,
        }),
      ),
  });
}
