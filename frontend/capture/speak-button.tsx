// The speaker buttons of the capture view: they read a word or the passage aloud in the
// language it is written in.
import type { CSSProperties } from 'react';
import { Button, useTheme } from '../foundation/design-system';
import { SPEECH_LOCALES, useSpeak, type SpeechLanguage } from '../foundation/design-system/speech';

function isSpeechLanguage(language: string | null | undefined): language is SpeechLanguage {
  return !!language && Object.hasOwn(SPEECH_LOCALES, language);
}

/**
 * The language to speak a captured word in: the first known language of, in order, the text's
 * detected language, the destination's target language, the analysis's language and the
 * learner's target language; English when none is known.
 */
export function chooseSpeechLanguage(candidates: readonly (string | null | undefined)[]): SpeechLanguage {
  return candidates.find(isSpeechLanguage) ?? 'en';
}

interface SpeakButtonProps {
  text: string;
  language: SpeechLanguage;
  style?: CSSProperties;
}

/** A speaker button, absent where the web engine cannot speak; disabled without a text. */
export function SpeakButton({ text, language, style }: SpeakButtonProps) {
  const theme = useTheme();
  const { speak, isSupported } = useSpeak(language);
  if (!isSupported) return null;
  const isEmpty = !text.trim();
  return (
    <Button
      data-testid="capture-speak"
      aria-label="speak"
      disabled={isEmpty}
      onPress={() => speak(text)}
      style={{
        width: 30,
        height: 26,
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
        borderRadius: 6,
        backgroundColor: theme.accentAt(0).fill,
        color: theme.accentAt(0).ink,
        opacity: isEmpty ? 0.45 : 1,
        ...style,
      }}
    >
      <SpeakerGlyph />
    </Button>
  );
}

/** A speaker with three sound arcs. */
function SpeakerGlyph() {
  return (
    <svg
      width="16"
      height="14"
      viewBox="0 0 16 14"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.4"
      strokeLinecap="round"
      aria-hidden="true"
    >
      <path d="M1 5h2.5L7 2v10L3.5 9H1z" fill="currentColor" stroke="none" />
      <path d="M9 5.2a2.5 2.5 0 0 1 0 3.6" />
      <path d="M10.8 3.4a5 5 0 0 1 0 7.2" />
      <path d="M12.6 1.6a7.5 7.5 0 0 1 0 10.8" />
    </svg>
  );
}
