// Which language a captured text is written in, by its script where that decides it and
// otherwise by the n-grams of its words.
import { eld } from 'eld/small';

/** The ten learning and interface languages, by their ISO 639-1 codes (the identifier's too). */
const CAPTURE_LANGUAGES = ['en', 'tr', 'de', 'es', 'fr', 'it', 'ja', 'pt', 'ru', 'zh'] as const;

export type CaptureLanguage = (typeof CAPTURE_LANGUAGES)[number];

/** A language outside the ten. */
export const OTHER_LANGUAGE = 'other';

/** Texts shorter than this are too short to tell by n-grams. */
const MIN_DETECTION_LENGTH = 12;

/** A runner-up scoring above this is too close to the best to call. */
const NEAR_TIE_SCORE = 0.85;

/**
 * One of the ten scoring at least this share of a language outside them that scored best is
 * taken instead: the identifier knows sixty languages, and a short Spanish or Turkish text often
 * scores a shade better as Catalan or Azerbaijani. A learner is never refused their own language
 * for that; a text clearly in another language still is.
 */
const CLOSE_TO_OUTSIDE_BEST = 0.9;

const isCaptureLanguage = (code: string): code is CaptureLanguage =>
  (CAPTURE_LANGUAGES as readonly string[]).includes(code);

const KANA = /[\u3040-\u30ff]/u;
const HAN = /[\u3400-\u4dbf\u4e00-\u9fff]/u;
const CYRILLIC = /\p{Script=Cyrillic}/u;
// Dotless i and g with breve are written by no other of the ten.
const TURKISH_LETTERS = /[ıİğĞ]/u;
const LATIN = /\p{Script=Latin}/u;
const ANY_LETTER = /\p{L}/u;
// A word that starts with a capital followed by a small letter, after any quotes or brackets
const CAPITALISED = /^\P{L}*\p{Lu}\p{Ll}/u;

/** The language a text's script alone decides, or null when its script decides nothing. */
function languageByScript(text: string): CaptureLanguage | typeof OTHER_LANGUAGE | null {
  if (KANA.test(text)) return 'ja';
  if (HAN.test(text)) return 'zh';
  if (CYRILLIC.test(text)) return 'ru';
  if (TURKISH_LETTERS.test(text)) return 'tr';
  if (LATIN.test(text)) return null;
  if (ANY_LETTER.test(text)) return OTHER_LANGUAGE;
  return null;
}

/**
 * The text less the words that carry no language: acronyms, words with digits and names written
 * with a capital inside (BMP, x86, OpenOffice), each part of a hyphenated word on its own. A
 * product's name in a short message reads as English to n-grams; without it the message's own
 * words decide. The text as it is when nothing with letters would be left.
 */
function withoutNames(text: string): string {
  return keepWords(text, (word) =>
    word
      .split('-')
      .filter((part) => !isNameLike(part))
      .join('-'),
  );
}

function isNameLike(word: string): boolean {
  const letters = word.replace(/[^\p{L}\p{N}]/gu, '');
  if (/\p{N}/u.test(letters) || /\p{Ll}\p{Lu}/u.test(letters)) return true;
  return letters.length >= 2 && letters === letters.toUpperCase() && letters !== letters.toLowerCase();
}

/** The text less its capitalised words after the first: mostly names, and in German nouns too. */
function withoutCapitalisedWords(text: string): string {
  return keepWords(text, (word, index) => (index > 0 && CAPITALISED.test(word) ? '' : word));
}

function keepWords(text: string, keep: (word: string, index: number) => string): string {
  const kept = text
    .split(/\s+/u)
    .map(keep)
    .filter((word) => ANY_LETTER.test(word));
  return kept.length > 0 ? kept.join(' ') : text;
}

/** Candidate language codes best first with scores relative to the best (which scores 1). */
export type RankLanguages = (text: string, only?: readonly string[]) => [string, number][];

function relativeToBest(scores: [string, number][]): [string, number][] {
  const sorted = [...scores].sort((a, b) => b[1] - a[1]);
  const top = sorted[0]?.[1] ?? 0;
  return top > 0 ? sorted.map(([code, score]) => [code, score / top]) : [];
}

const rankOneReading: RankLanguages = (text, only) =>
  relativeToBest(
    Object.entries(eld.detect(text).getScores()).filter(([code]) => !only || only.includes(code)),
  );

/**
 * The identifier's ranking of the text's words that carry language. A name written with a capital
 * ("Immagine Windows") cannot be told from a German noun by its look, so the text is read with
 * and without its capitalised words and each language scores its mean over both readings: a name
 * then weighs half, and German keeps its verbs and articles in the reading without nouns.
 */
const rankWithEld: RankLanguages = (text, only) => {
  const words = withoutNames(text);
  const full = rankOneReading(words, only);
  const lowercase = withoutCapitalisedWords(words);
  if (lowercase === words) return full;
  const second = new Map(rankOneReading(lowercase, only));
  return relativeToBest(full.map(([code, score]) => [code, (score + (second.get(code) ?? 0)) / 2]));
};

/** One of the ten languages, "other" for a language outside them, or null when unknown. */
export function detectTextLanguage(
  text: string,
  rank: RankLanguages = rankWithEld,
): CaptureLanguage | typeof OTHER_LANGUAGE | null {
  const trimmed = text.trim();
  const byScript = languageByScript(trimmed);
  if (byScript) return byScript;
  if (trimmed.length < MIN_DETECTION_LENGTH) return null;
  const ranking = rank(trimmed);
  const best = ranking[0];
  if (!best) return null;
  if (isCaptureLanguage(best[0])) return best[0];
  const ours = ranking.find(([code]) => isCaptureLanguage(code));
  return ours && ours[1] >= CLOSE_TO_OUTSIDE_BEST ? (ours[0] as CaptureLanguage) : OTHER_LANGUAGE;
}

/**
 * Which of the learner's profile languages the text is in, or null when that cannot be told.
 * With a single profile language that language is the answer whatever the text.
 */
export function detectCaptureLanguage(
  text: string,
  profileLanguages: readonly string[],
  rank: RankLanguages = rankWithEld,
): string | null {
  if (profileLanguages.length <= 1) return profileLanguages[0] ?? null;
  const trimmed = text.trim();
  const byScript = languageByScript(trimmed);
  if (byScript) return byScript !== OTHER_LANGUAGE && profileLanguages.includes(byScript) ? byScript : null;
  if (trimmed.length < MIN_DETECTION_LENGTH) return null;

  const allowed = profileLanguages.filter(isCaptureLanguage);
  if (allowed.length <= 1) return null;

  const [best, runnerUp] = rank(trimmed, allowed);
  if (!best) return null;
  if (runnerUp && runnerUp[1] > NEAR_TIE_SCORE) return null;
  return best[0];
}
