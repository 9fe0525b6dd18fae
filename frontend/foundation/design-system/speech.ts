import { useCallback, useEffect, useRef, useState } from 'react';
import { useVoiceStore } from './voice-store';

// Reading words and lines aloud with the web engine's speech synthesis. Optional: where the
// engine has none, the speaking controls say so through `isSupported`.

export type SpeechLanguage = 'en' | 'tr' | 'de' | 'es' | 'fr' | 'it' | 'ja' | 'pt' | 'ru' | 'zh';

/** The locale set on every utterance of a language. */
export const SPEECH_LOCALES: Readonly<Record<SpeechLanguage, string>> = {
  en: 'en-US',
  tr: 'tr-TR',
  de: 'de-DE',
  es: 'es-ES',
  fr: 'fr-FR',
  it: 'it-IT',
  ja: 'ja-JP',
  pt: 'pt-BR',
  ru: 'ru-RU',
  zh: 'zh-CN',
};

/** Regional variants in order of preference; voices of other tags rank after them. */
const PREFERRED_VOICE_VARIANTS: Readonly<Record<SpeechLanguage, readonly string[]>> = {
  en: ['en-US', 'en-GB'],
  tr: ['tr-TR'],
  de: ['de-DE', 'de-AT'],
  es: ['es-ES', 'es-MX'],
  fr: ['fr-FR', 'fr-CA'],
  it: ['it-IT'],
  ja: ['ja-JP'],
  pt: ['pt-BR', 'pt-PT'],
  ru: ['ru-RU'],
  zh: ['zh-CN', 'zh-TW'],
};

export interface VoiceRecord {
  /** The engine's voice identifier (its voice URI). */
  id: string;
  name: string;
  /** The voice's language tag, with "-" between its parts. */
  language: string;
  quality: 'enhanced' | 'default';
}

const VOICES_PER_TAG = 2;
const VOICES_PER_LANGUAGE = 5;
/** How long to wait for an engine that has not announced its voices yet. */
const VOICE_LIST_WAIT_MS = 2000;

function engine(): SpeechSynthesis | null {
  try {
    return typeof window !== 'undefined' && window.speechSynthesis ? window.speechSynthesis : null;
  } catch {
    return null;
  }
}

export function isSpeechSupported(): boolean {
  return typeof engine()?.speak === 'function';
}

/** The speaking rate of a rate scale. */
function speechRate(rateScale = 1): number {
  return Math.min(Math.max(0.85 * rateScale, 0.4), 1.6);
}

/**
 * The voices offered for a language: matching tags, preferred variants first, enhanced
 * before default, then by name; at most two per tag and five in all.
 */
export function rankVoices(language: SpeechLanguage, voices: readonly VoiceRecord[]): VoiceRecord[] {
  const variants = PREFERRED_VOICE_VARIANTS[language];
  const rank = (voice: VoiceRecord) => {
    const position = variants.indexOf(voice.language);
    return position === -1 ? variants.length : position;
  };
  const sorted = voices
    .filter((voice) => voice.language.toLowerCase().startsWith(language))
    .sort(
      (a, b) =>
        rank(a) - rank(b) ||
        Number(b.quality === 'enhanced') - Number(a.quality === 'enhanced') ||
        a.name.localeCompare(b.name),
    );
  const perTag = new Map<string, number>();
  const kept: VoiceRecord[] = [];
  for (const voice of sorted) {
    const count = perTag.get(voice.language) ?? 0;
    if (count >= VOICES_PER_TAG) continue;
    perTag.set(voice.language, count + 1);
    kept.push(voice);
  }
  return kept.slice(0, VOICES_PER_LANGUAGE);
}

const toVoiceRecord = (voice: SpeechSynthesisVoice): VoiceRecord => ({
  id: voice.voiceURI,
  name: voice.name,
  language: voice.lang.replace(/_/g, '-'),
  // The web engine has no quality flag; engines that add one call it "enhanced".
  quality: /enhanced/i.test(String((voice as { quality?: unknown }).quality ?? '')) ? 'enhanced' : 'default',
});

/**
 * The engine's voices. An engine may list none until it announces a change; the wait for
 * that ends after a while with whatever it has, so the voice card never hangs.
 */
function engineVoices(synthesis: SpeechSynthesis): Promise<SpeechSynthesisVoice[]> {
  const now = synthesis.getVoices();
  if (now.length > 0) return Promise.resolve(now);
  return new Promise((resolve) => {
    const finish = () => {
      clearTimeout(timer);
      synthesis.removeEventListener('voiceschanged', finish);
      resolve(synthesis.getVoices());
    };
    const timer = setTimeout(finish, VOICE_LIST_WAIT_MS);
    synthesis.addEventListener('voiceschanged', finish);
  });
}

/** The voices offered for a language; never rejects (a failure gives an empty list). */
export async function listVoicesAsync(language: SpeechLanguage): Promise<VoiceRecord[]> {
  try {
    const synthesis = engine();
    if (!synthesis) return [];
    return rankVoices(language, (await engineVoices(synthesis)).map(toVoiceRecord));
  } catch {
    return [];
  }
}

/** Stops any utterance; errors ignored. */
export async function stopSpeakingAsync(): Promise<void> {
  try {
    engine()?.cancel();
  } catch {
    // nothing is playing that could be stopped
  }
}

export interface SpeakOptions {
  language: SpeechLanguage;
  voiceId?: string | null;
  rateScale?: number;
  /** Called when the utterance ends or is stopped. */
  onDone?: () => void;
  /** Called when it fails. */
  onError?: () => void;
}

/** Reads a text aloud, stopping whatever played before; resolves once handed over. */
export async function speakAsync(text: string, options: SpeakOptions): Promise<void> {
  const { language, voiceId, rateScale, onDone, onError } = options;
  const trimmed = text.trim();
  if (!trimmed) return;
  await stopSpeakingAsync();
  let settled = false;
  const settle = (callback?: () => void) => {
    if (settled) return;
    settled = true;
    callback?.();
  };
  try {
    const synthesis = engine();
    if (!synthesis) throw new Error('no speech synthesis');
    const utterance = new SpeechSynthesisUtterance(trimmed);
    utterance.lang = SPEECH_LOCALES[language];
    utterance.rate = speechRate(rateScale ?? 1);
    if (voiceId) {
      const voice = synthesis.getVoices().find((candidate) => candidate.voiceURI === voiceId);
      if (voice) utterance.voice = voice;
    }
    utterance.onend = () => settle(onDone);
    utterance.onerror = (event) => {
      // Being stopped, by the learner or by the next utterance, is an ending, not a failure.
      if (event.error === 'interrupted' || event.error === 'canceled') {
        settle(onDone);
        return;
      }
      console.warn(`[speech] utterance failed (${language})`);
      settle(onError);
    };
    synthesis.speak(utterance);
  } catch {
    settle(onError);
  }
}

/** Reads texts aloud in one language with the learner's chosen voice. */
export function useSpeak(language: SpeechLanguage) {
  const voiceId = useVoiceStore((state) => state.voiceIdByLanguage[language]);
  const [isSupported] = useState(isSpeechSupported);
  const [isSpeaking, setIsSpeaking] = useState(false);
  // Each call's number: the end of a superseded utterance must not clear the current one.
  const latestCall = useRef(0);

  const speak = useCallback(
    (text: string) => {
      if (!isSupported || !text.trim()) return;
      const call = ++latestCall.current;
      const settle = () => {
        if (latestCall.current === call) setIsSpeaking(false);
      };
      setIsSpeaking(true);
      speakAsync(text, { language, voiceId, onDone: settle, onError: settle }).catch(settle);
    },
    [isSupported, language, voiceId],
  );

  useEffect(
    () => () => {
      void stopSpeakingAsync();
    },
    [],
  );

  return { speak, isSpeaking, isSupported };
}
