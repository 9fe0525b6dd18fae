// Share links made by the service: handed to the web engine's share sheet where there is one,
// else copied to the clipboard with a notice. A shared word also has a story image at its
// link; the desktop opens it in the default browser, a plain browser downloads it.
import { isDesktopShell } from '../../bridge/desktop-shell';
import { openExternalUrl } from '../../bridge/external-links';
import { notifyAction } from '../../bridge/native-dialogs';
import { apiClient, type ApiClient } from '../api/api-client';
import type { components } from '../api/schema';
import { i18n } from '../i18n/runtime';
import { dataOf } from '../resources/service-result';
import { isWindowsUserAgent } from '../theme/platform-flags';

type ShareSubject = components['schemas']['ShareLinkRequestBody']['subjectType'];
export type ShareLink = components['schemas']['ShareLink'];

export interface ShareLinkRequest {
  url: string;
  content: { message: string; url: string };
  copiedTitle: string;
  copiedMessage: string;
}

/** What the share sheet gets: the link alone when the message is only the link or holds it. */
function sheetContent({ message, url }: ShareLinkRequest['content']): {
  text?: string;
  url?: string;
} {
  if (url && message.trim() === url) return { url };
  if (url && message.includes(url)) return { text: message };
  return { text: message, url };
}

async function openShareSheet(request: ShareLinkRequest): Promise<boolean> {
  if (isWindowsUserAgent() || typeof navigator === 'undefined' || typeof navigator.share !== 'function') {
    return false;
  }
  try {
    await navigator.share(sheetContent(request.content));
    return true;
  } catch {
    // Refused or dismissed: the link is copied instead.
    return false;
  }
}

/** Puts text on the clipboard; false when there is no clipboard or it refused. */
export async function copyToClipboard(text: string): Promise<boolean> {
  const clipboard = typeof navigator === 'undefined' ? undefined : navigator.clipboard;
  if (typeof clipboard?.writeText !== 'function') return false;
  try {
    await clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

/** Shares a link through the share sheet, else copies it and says so. Never rejects. */
export async function shareOrCopyLink(request: ShareLinkRequest): Promise<void> {
  if (await openShareSheet(request)) return;
  const copied = await copyToClipboard(request.url);
  // When the copy failed the notice shows the link, so it can be copied by hand.
  notifyAction({
    title: request.copiedTitle,
    message: copied ? request.copiedMessage : request.url,
  });
}

/** Asks the service for a share link of a subject; a failure body is thrown as it came. */
export async function createShareLink(
  subjectType: ShareSubject,
  subjectId: string,
  client: ApiClient = apiClient,
): Promise<ShareLink> {
  return dataOf(await client.POST('/v1/shares', { body: { subjectType, subjectId } }));
}

async function shareLinkOf(subjectType: ShareSubject, subjectId: string, client: ApiClient): Promise<string> {
  const { url } = await createShareLink(subjectType, subjectId, client);
  await shareOrCopyLink({
    url,
    content: { message: url, url },
    copiedTitle: i18n.t('vocabulary:card.linkCopiedTitle'),
    copiedMessage: i18n.t('vocabulary:card.linkCopied'),
  });
  return url;
}

/** The address of a share link's story image. */
function storyImageUrl(shareUrl: string): string {
  return `${shareUrl}/story.png`;
}

/** Shares a saved word's link, then shows its story image. Rejects when the link could not be made. */
export async function shareVocabularyLink(
  userVocabularyId: string,
  word: string,
  client: ApiClient = apiClient,
): Promise<void> {
  const url = await shareLinkOf('Vocabulary', userVocabularyId, client);
  try {
    await showStoryImage(url, word);
  } catch {
    // The link is shared; the picture is a bonus.
  }
}

/** Shows a share link's story image: the desktop opens it in the default browser, a browser downloads it. */
export async function showStoryImage(shareUrl: string, name: string): Promise<void> {
  if (isDesktopShell()) await openExternalUrl(storyImageUrl(shareUrl));
  else await shareStoryImage(shareUrl, name);
}

/** Shares a phrase's link. Rejects when the link could not be made. */
export async function sharePhraseLink(phraseId: string, client: ApiClient = apiClient): Promise<void> {
  await shareLinkOf('Phrase', phraseId, client);
}

/** Downloads a share link's story image as "korvel-story-<name>-<time>.png". */
export async function shareStoryImage(shareUrl: string, name: string): Promise<void> {
  const response = await fetch(storyImageUrl(shareUrl));
  if (!response.ok) throw new Error(`Story image request failed (${response.status})`);
  const objectUrl = URL.createObjectURL(await response.blob());
  try {
    const link = document.createElement('a');
    link.href = objectUrl;
    link.download = `korvel-story-${name}-${Date.now()}.png`;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
  } finally {
    URL.revokeObjectURL(objectUrl);
  }
}
