// The body of a word save, and where the captured text came from.
import { isDesktopShell } from '../bridge/desktop-shell';
import type { LexiconAnalysis } from '../foundation/analysis/analysis-types';
import type { components } from '../foundation/api/schema';
import type { LearningProfile } from '../foundation/resources/account/learning-profiles';
import type { CreateVocabularyPayload } from '../foundation/resources/words/words-records';

type CaptureSource = components['schemas']['CaptureSource'];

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

/** "desktop" inside the desktop host, else "web". */
function resolveCaptureSurface(): CaptureSource['captureSurface'] {
  return isDesktopShell() ? 'desktop' : 'web';
}

/** The address when it is a web address (http or https), else null. */
export function webSourceUrl(address: string | null | undefined): string | null {
  const trimmed = address?.trim() ?? '';
  return /^https?:\/\//iu.test(trimmed) ? trimmed : null;
}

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

/**
 * The save request for a word: its analysis, the passage it was captured from, the profile it
 * goes into and where the passage came from. Only web addresses are kept as a source; any
 * other address (a local file, a script) is left out.
 */
export function buildCreateVocabularyPayload(
  analysis: LexiconAnalysis,
  capturedText: string,
  profile: LearningProfile | null | undefined,
  sourceUrl: string | null | undefined,
): CreateVocabularyPayload {
  const address = webSourceUrl(sourceUrl);
  const described = describeSourceUrl(address);
  const captureSource: CaptureSource = {
    captureSurface: resolveCaptureSurface(),
    ...(address ? { sourceUrl: address } : {}),
    ...(described ?? {}),
  };
  const payload = {
    language: profile?.targetLanguage ?? analysis.language,
    profileId: profile?.id,
    partOfSpeech: analysis.partOfSpeech,
    lemma: analysis.lemma,
    ipa: analysis.ipa,
    stress: analysis.stress,
    gender: analysis.gender,
    articleForm: analysis.articleForm,
    pluralForm: analysis.pluralForm,
    pluralArticleForm: analysis.pluralArticleForm,
    sourceText: analysis.sourceText ?? capturedText,
    context: analysis.context,
    definition: analysis.definition,
    formal: analysis.formal,
    informal: analysis.informal,
    cefrLevel: analysis.cefrLevel,
    synonyms: analysis.synonyms,
    opposites: analysis.opposites,
    pronunciations: analysis.pronunciations,
    translations: analysis.translations,
    examples: analysis.examples,
    captureSource,
  };
  // Absent values are left out rather than sent as undefined or null.
  return Object.fromEntries(
    Object.entries(payload).filter(([, value]) => value !== undefined && value !== null),
  ) as CreateVocabularyPayload;
}
