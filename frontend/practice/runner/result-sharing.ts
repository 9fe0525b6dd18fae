// What the result screen sends out: the practice as a duel, its share link and its story image.
// Each runs once at a time; share and story failures stay silent, a failed duel says why.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createShareLink, shareOrCopyLink, showStoryImage } from '../../foundation/share/share-links';
import { useSendDuel } from '../challenges/use-send-duel';

type Action = 'share' | 'story';

/** Shares a finished practice's public page with its score in the message. */
async function sharePracticeLink(
  sessionId: string,
  message: (link: string) => string,
  texts: {
    copiedTitle: string;
    copiedMessage: string;
  },
): Promise<void> {
  const { url } = await createShareLink('PracticeSession', sessionId);
  await shareOrCopyLink({ url, content: { message: message(url), url }, ...texts });
}

/** Shows a finished practice's story image. */
async function sharePracticeStory(sessionId: string): Promise<void> {
  const { url } = await createShareLink('PracticeSession', sessionId);
  await showStoryImage(url, 'practice');
}

export function useResultSharing(sessionId: string, scorePercent: number) {
  const { t } = useTranslation('practices');
  const duel = useSendDuel(t('result.invite.failedTitle'));
  const [busy, setBusy] = useState<ReadonlySet<Action>>(new Set());

  const run = (action: Action, work: () => Promise<void>) => {
    if (busy.has(action)) return;
    setBusy((current) => new Set(current).add(action));
    void work()
      .catch(() => undefined)
      .finally(() =>
        setBusy((current) => {
          const next = new Set(current);
          next.delete(action);
          return next;
        }),
      );
  };

  return {
    isBusy: (action: Action | 'duel') => (action === 'duel' ? duel.sending : busy.has(action)),
    duel: () => void duel.send(sessionId),
    share: () =>
      run('share', () =>
        sharePracticeLink(
          sessionId,
          (link) => t('share.practiceMessage', { score: Math.round(scorePercent), link }),
          { copiedTitle: t('share.linkCopiedTitle'), copiedMessage: t('share.linkCopied') },
        ),
      ),
    story: () => run('story', () => sharePracticeStory(sessionId)),
  };
}
