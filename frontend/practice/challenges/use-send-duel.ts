// Sending a practice as a duel from the board: one at a time, the duel list read again after,
// and a notice when the challenge could not be made.
import { useCallback, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { notifyAction } from '../../bridge/native-dialogs';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import { useAuth } from '../../foundation/auth/use-auth';
import { API_URL } from '../../foundation/config';
import { practiceKeys } from '../../foundation/resources/practice/practice-keys';
import { duelDisplayName, inviteToDuel } from './invite-to-duel';

/** `failedTitle` heads the notice of a failure (the board's and the result screen's texts differ). */
export function useSendDuel(failedTitle: string) {
  const { t: errorText } = useTranslation('errors');
  const { user } = useAuth();
  const queryClient = useQueryClient();
  const [sending, setSending] = useState(false);

  const send = useCallback(
    async (sessionId: string) => {
      if (sending) return;
      setSending(true);
      try {
        await inviteToDuel(API_URL, sessionId, duelDisplayName(user));
        await Promise.all([
          queryClient.invalidateQueries({ queryKey: practiceKeys.allSentChallenges }),
          queryClient.invalidateQueries({ queryKey: practiceKeys.challengeForSession(sessionId) }),
          queryClient.invalidateQueries({ queryKey: practiceKeys.sessions }),
        ]);
      } catch (error) {
        notifyAction({
          title: failedTitle,
          message: resolveErrorMessage(toApiError(error), errorText),
        });
      } finally {
        setSending(false);
      }
    },
    [sending, user, queryClient, failedTitle, errorText],
  );
  return { sending, send };
}
