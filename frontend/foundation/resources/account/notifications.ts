// The learner's notifications and their read marks.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { bodyOf, dataOf } from '../service-result';
import { accountKeys } from './account-keys';

export type AppNotification = components['schemas']['AppNotification'];
export type Notifications = components['schemas']['Notifications'];

export function useNotifications(client: ApiClient = apiClient) {
  return useQuery({
    queryKey: accountKeys.notifications,
    queryFn: async ({ signal }): Promise<Notifications> => {
      const notifications = dataOf(await client.GET('/v1/notifications', { signal }));
      return { ...notifications, unreadCount: notifications.unreadCount ?? 0 };
    },
  });
}

/** `{ notificationIds }` marks those read; an empty object marks every notification read. */
export function useMarkNotificationsReadMutation(client: ApiClient = apiClient) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (body: { notificationIds?: string[] }) =>
      dataOf(await client.PATCH('/v1/notifications/read', { body })),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: accountKeys.notifications }),
  });
}

/** Asks the service for a practice question on the lock screen; throws the failure as sent. */
export async function requestLockScreenPractice(client: ApiClient = apiClient): Promise<void> {
  bodyOf(await client.POST('/v1/notifications/lock-screen-practice', { body: {} }));
}
