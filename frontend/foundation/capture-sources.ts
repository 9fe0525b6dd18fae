// Where a captured text came from: the services recognised by a page's address, and how a
// source is named to the learner.

/** Services recognised by the address of the page a text came from, in the order they are tried. */
export const PLATFORM_LABELS = {
  netflix: { label: 'Netflix', hosts: ['netflix.com'] },
  youtube: {
    label: 'YouTube',
    hosts: ['youtube.com', 'youtu.be', 'youtube-nocookie.com'],
  },
  disney: { label: 'Disney+', hosts: ['disneyplus.com'] },
  prime: { label: 'Prime Video', hosts: ['primevideo.com'] },
  hbo: { label: 'HBO Max', hosts: ['max.com', 'hbomax.com'] },
  appletv: { label: 'Apple TV+', hosts: ['tv.apple.com'] },
  medium: { label: 'Medium', hosts: ['medium.com'] },
  substack: { label: 'Substack', hosts: ['substack.com'] },
  bbc: { label: 'BBC', hosts: ['bbc.com', 'bbc.co.uk'] },
  wikipedia: { label: 'Wikipedia', hosts: ['wikipedia.org'] },
} as const;

export type SourcePlatform = keyof typeof PLATFORM_LABELS | 'other';

const hostMatches = (host: string, domain: string) => host === domain || host.endsWith(`.${domain}`);

/** The host of an absolute address and the service it belongs to; null when it does not parse. */
export function describeSourceUrl(
  address: string | null | undefined,
): { sourceHost: string; sourcePlatform: SourcePlatform } | null {
  if (!address) return null;
  let host: string;
  try {
    host = new URL(address).hostname.toLowerCase();
  } catch {
    return null;
  }
  if (!host) return null;
  const platform = (Object.keys(PLATFORM_LABELS) as (keyof typeof PLATFORM_LABELS)[]).find((key) =>
    PLATFORM_LABELS[key].hosts.some((domain) => hostMatches(host, domain)),
  );
  return { sourceHost: host, sourcePlatform: platform ?? 'other' };
}

/** "Label · title", else the title, the label or the host without "www."; null with none. */
export function describeCaptureSource(source: {
  sourcePlatform?: string | null;
  sourceTitle?: string | null;
  sourceHost?: string | null;
}): string | null {
  const platform = source.sourcePlatform;
  const label =
    platform && platform !== 'other' && platform in PLATFORM_LABELS
      ? PLATFORM_LABELS[platform as keyof typeof PLATFORM_LABELS].label
      : null;
  const title = source.sourceTitle?.trim() || null;
  const host = source.sourceHost?.replace(/^www\./iu, '') || null;
  if (label && title) return `${label} \u00b7 ${title}`;
  return title ?? label ?? host;
}
