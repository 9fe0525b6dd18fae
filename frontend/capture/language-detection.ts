// Which language a captured text is written in, by its script where that decides it and
// otherwise by character trigrams.
import { francAll } from 'franc-min';

/** The ten learning and interface languages and the detection codes the identifier uses. */
const DETECTION_CODES = {
  en: 'eng',
  tr: 'tur',
  de: 'deu',
  es: 'spa',
  fr: 'fra',
  it: 'ita',
  ja: 'jpn',
  pt: 'por',
  ru: 'rus',
  zh: 'cmn',
} as const;

export type CaptureLanguage = keyof typeof DETECTION_CODES;

/** A language outside the ten. */
export const OTHER_LANGUAGE = 'other';

/** Texts shorter than this are too short to tell by trigrams. */
const MIN_DETECTION_LENGTH = 12;

/** A runner-up scoring above this is too close to the best to call. */
const NEAR_TIE_SCORE = 0.85;

const LANGUAGE_BY_DETECTION_CODE = new Map<string, CaptureLanguage>(
  Object.entries(DETECTION_CODES).map(([language, code]) => [code, language as CaptureLanguage]),
);

const KANA = /[\u3040-\u30ff]/u;
const HAN = /[\u3400-\u4dbf\u4e00-\u9fff]/u;
const CYRILLIC = /\p{Script=Cyrillic}/u;
const LATIN = /\p{Script=Latin}/u;
const ANY_LETTER = /\p{L}/u;

/** The language a text's script alone decides, or null when its script decides nothing. */
function languageByScript(text: string): CaptureLanguage | typeof OTHER_LANGUAGE | null {
  if (KANA.test(text)) return 'ja';
  if (HAN.test(text)) return 'zh';
  if (CYRILLIC.test(text)) return 'ru';
  if (LATIN.test(text)) return null;
  if (ANY_LETTER.test(text)) return OTHER_LANGUAGE;
  return null;
}

/** Candidate detection codes best first with scores relative to the best (which scores 1). */
export type RankTrigramLanguages = (text: string, only?: readonly string[]) => [string, number][];

const rankWithFranc: RankTrigramLanguages = (text, only) =>
  francAll(text, {
    minLength: MIN_DETECTION_LENGTH,
    ...(only ? { only: [...only] } : {}),
  });

/** One of the ten languages, "other" for a language outside them, or null when unknown. */
export function detectTextLanguage(
  text: string,
  rank: RankTrigramLanguages = rankWithFranc,
): CaptureLanguage | typeof OTHER_LANGUAGE | null {
  const trimmed = text.trim();
  const byScript = languageByScript(trimmed);
  if (byScript) return byScript;
  if (trimmed.length < MIN_DETECTION_LENGTH) return null;
  const best = rank(trimmed)[0];
  if (!best || best[0] === 'und') return null;
  return LANGUAGE_BY_DETECTION_CODE.get(best[0]) ?? OTHER_LANGUAGE;
}

/**
 * Which of the learner's profile languages the text is in, or null when that cannot be told.
 * With a single profile language that language is the answer whatever the text.
 */
export function detectCaptureLanguage(
  text: string,
  profileLanguages: readonly string[],
  rank: RankTrigramLanguages = rankWithFranc,
): string | null {
  if (profileLanguages.length <= 1) return profileLanguages[0] ?? null;
  const trimmed = text.trim();
  const byScript = languageByScript(trimmed);
  if (byScript) return byScript !== OTHER_LANGUAGE && profileLanguages.includes(byScript) ? byScript : null;
  if (trimmed.length < MIN_DETECTION_LENGTH) return null;

  const allowed = profileLanguages.flatMap((language) => {
    const code = DETECTION_CODES[language as CaptureLanguage];
    return code ? [code] : [];
  });
  if (allowed.length <= 1) return null;

  const [best, runnerUp] = rank(trimmed, allowed);
  if (!best || best[0] === 'und') return null;
  if (runnerUp && runnerUp[1] > NEAR_TIE_SCORE) return null;
  const language = LANGUAGE_BY_DETECTION_CODE.get(best[0]);
  return language && profileLanguages.includes(language) ? language : null;
}
