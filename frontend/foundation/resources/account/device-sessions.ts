// The learner's signed-in devices and sign-in history.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { bodyOf, dataOf } from '../service-result';
import { accountKeys } from './account-keys';

export type DeviceSession = components['schemas']['DeviceSession'];
export type LoginRecord = components['schemas']['LoginRecord'];
export type SessionDevice = components['schemas']['SessionDevice'];

export function useSessions(client: ApiClient = apiClient) {
  return useQuery({
    queryKey: accountKeys.sessions,
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/sessions', { signal })),
  });
}

export function useLoginHistory(client: ApiClient = apiClient) {
  return useQuery({
    queryKey: accountKeys.loginHistory,
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/sessions/login-history', { signal })),
  });
}

/** Describes this window's device on its own session. */
export function useRegisterSessionDeviceMutation(client: ApiClient = apiClient) {
  return useMutation({
    mutationFn: async (device: SessionDevice) =>
      dataOf(await client.PUT('/v1/sessions/current', { body: device })),
  });
}

/** Ends one session; the session list and the sign-in history are fetched again. */
export function useRevokeSessionMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (sessionId: string): Promise<void> => {
      bodyOf(await client.DELETE('/v1/sessions/{sessionId}', { params: { path: { sessionId } } }));
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: accountKeys.sessions }),
  });
}

/** Ends every session but this one; gives how many were ended. */
export function useRevokeOtherSessionsMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (): Promise<number> => dataOf(await client.DELETE('/v1/sessions/others')).revokedCount,
    onSuccess: () => queryClient.invalidateQueries({ queryKey: accountKeys.sessions }),
  });
}
