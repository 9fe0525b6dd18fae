// The dialogues the service writes from the learner's saved words of one theme: the themes it
// can write about, the list and each dialogue (polled while it is being written), and the
// requests to write, write again, count as heard and remove one.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { apiClient, type ApiClient } from '../../api/api-client';
import type { components } from '../../api/schema';
import { useActiveProfileId } from '../account/learning-profiles';
import { bodyOf, dataOf } from '../service-result';

type Schemas = components['schemas'];
export type DialogueTheme = Schemas['DialogueTheme'];
export type DialogueSpan = Schemas['DialogueSpan'];
export type DialogueTurn = Schemas['DialogueTurn'];
export type Dialogue = Schemas['Dialogue'];
export interface DialogueRequest {
  context: string;
}

const DIALOGUE_QUERY_KEY = 'dialogues';
const DIALOGUE_POLL_MS = 4_000;

type Profile = string | undefined;
const dialogueKeys = {
  all: [DIALOGUE_QUERY_KEY] as const,
  themes: (profile: Profile) => [DIALOGUE_QUERY_KEY, 'themes', profile] as const,
  list: (profile: Profile) => [DIALOGUE_QUERY_KEY, 'list', profile] as const,
  detail: (id: string | undefined) => [DIALOGUE_QUERY_KEY, 'detail', id] as const,
};

/** Polled while the service is still writing one of them. */
function dialogueRefetchInterval(dialogues: readonly Dialogue[] | undefined): number | false {
  return dialogues?.some((dialogue) => dialogue.status === 'pending') ? DIALOGUE_POLL_MS : false;
}

export function useDialogueThemes(client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: dialogueKeys.themes(profile),
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/dialogues/themes', { signal })),
  });
}

export function useDialogueList(client: ApiClient = apiClient) {
  const profile = useActiveProfileId(client);
  return useQuery({
    queryKey: dialogueKeys.list(profile),
    queryFn: async ({ signal }) => dataOf(await client.GET('/v1/dialogues', { signal })),
    refetchInterval: (query) => dialogueRefetchInterval(query.state.data),
  });
}

export function useDialogue(id: string | undefined, client: ApiClient = apiClient) {
  return useQuery({
    queryKey: dialogueKeys.detail(id),
    queryFn: async ({ signal }) =>
      dataOf(await client.GET('/v1/dialogues/{id}', { params: { path: { id: id! } }, signal })),
    enabled: Boolean(id),
    refetchInterval: (query) => dialogueRefetchInterval(query.state.data ? [query.state.data] : undefined),
  });
}

function useRefreshDialogues() {
  const queryClient = useQueryClient();
  return () => queryClient.invalidateQueries({ queryKey: dialogueKeys.all });
}

export function useRequestDialogueMutation(client: ApiClient = apiClient) {
  const refresh = useRefreshDialogues();
  return useMutation({
    mutationFn: async (body: DialogueRequest) => dataOf(await client.POST('/v1/dialogues', { body })),
    onSuccess: refresh,
  });
}

export function useRetryDialogueMutation(client: ApiClient = apiClient) {
  const refresh = useRefreshDialogues();
  return useMutation({
    mutationFn: async (id: string) =>
      dataOf(await client.POST('/v1/dialogues/{id}/retry', { params: { path: { id } } })),
    onSuccess: refresh,
  });
}

/** Never fails: a refused or lost count is let go, and the dialogues are refreshed either way. */
export function useMarkDialogueHeardMutation(client: ApiClient = apiClient) {
  const refresh = useRefreshDialogues();
  return useMutation({
    mutationFn: async (id: string) => {
      try {
        bodyOf(await client.POST('/v1/dialogues/{id}/heard', { params: { path: { id } } }));
      } catch {
        // Counting a listen is not worth a message.
      }
    },
    onSuccess: refresh,
  });
}

export function useDeleteDialogueMutation(client: ApiClient = apiClient) {
  const refresh = useRefreshDialogues();
  return useMutation({
    mutationFn: async (id: string) => {
      bodyOf(await client.DELETE('/v1/dialogues/{id}', { params: { path: { id } } }));
    },
    onSuccess: refresh,
  });
}
