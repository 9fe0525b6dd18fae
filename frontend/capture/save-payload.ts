// The body of a word save, and where the captured text came from.
import { isDesktopShell } from '../bridge/desktop-shell';
import type { LexiconAnalysis } from '../foundation/analysis/analysis-types';
import type { components } from '../foundation/api/schema';
import type { LearningProfile } from '../foundation/resources/account/learning-profiles';
import type { CreateVocabularyPayload } from '../foundation/resources/words/words-records';
import { describeSourceUrl } from '../foundation/capture-sources';

type CaptureSource = components['schemas']['CaptureSource'];

/** "desktop" inside the desktop host, else "web". */
function resolveCaptureSurface(): CaptureSource['captureSurface'] {
  return isDesktopShell() ? 'desktop' : 'web';
}

/** The address when it is a web address (http or https), else null. */
export function webSourceUrl(address: string | null | undefined): string | null {
  const trimmed = address?.trim() ?? '';
  return /^https?:\/\//iu.test(trimmed) ? trimmed : null;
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
