// Sending a finished practice as a challenge: the session's open challenge is shared again; a
// session without one, or whose challenge ran out, gets a new one, so an expired link is never
// sent.
import { apiClient, type ApiClient } from '../../foundation/api/api-client';
import type { AuthUser } from '../../foundation/auth/auth-user';
import { i18n } from '../../foundation/i18n/runtime';
import { fetchChallengeForSession } from '../../foundation/resources/practice/practice-queries';
import { dataOf } from '../../foundation/resources/service-result';
import { shareOrCopyLink } from '../../foundation/share/share-links';
import { challengeLink } from './duel-rows';

/** The name a challenge is sent under: the learner's name, or "A friend". */
export function duelDisplayName(user: AuthUser | null): string {
  return user?.name?.trim() || 'A friend';
}

/** Hands a challenge link to the share sheet, or copies it with a notice. */
export function shareChallengeLink(link: string): Promise<void> {
  return shareOrCopyLink({
    url: link,
    content: { message: link, url: link },
    copiedTitle: i18n.t('practices:share.linkCopiedTitle'),
    copiedMessage: i18n.t('practices:share.linkCopied'),
  });
}

/** Reuses or creates the session's challenge and shares its link; a failed lookup or create throws. */
export async function inviteToDuel(
  apiBaseUrl: string,
  sessionId: string,
  displayName: string,
  now: () => number = Date.now,
  client: ApiClient = apiClient,
): Promise<string> {
  const existing = await fetchChallengeForSession(sessionId, client);
  let token = existing && Date.parse(existing.expiresAt) > now() ? existing.token : null;
  if (!token) {
    const created = dataOf(
      await client.POST('/v1/challenges', { body: { sourceExerciseSessionId: sessionId, displayName } }),
    );
    token = created.token;
  }
  const link = challengeLink(apiBaseUrl, token);
  await shareChallengeLink(link);
  return token;
}
