// Plays a dialogue aloud turn by turn with the web engine's speech: the learner's turns in the
// language's first voice, the partner's in its second.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  isSpeechSupported,
  listVoicesAsync,
  speakAsync,
  stopSpeakingAsync,
  type SpeechLanguage,
} from '../../foundation/design-system/speech';
import type { DialogueTurn } from '../../foundation/resources/dialogues/dialogues';
import { playingTime } from './dialogue-model';

const DIALOGUE_SPEEDS = [1, 0.75, 1.25] as const;

const speedOf = (at: number): number => DIALOGUE_SPEEDS[at % DIALOGUE_SPEEDS.length] ?? 1;

export function useDialoguePlayer(
  turns: readonly DialogueTurn[],
  language: SpeechLanguage,
  onEnd: () => void,
) {
  const [index, setIndex] = useState(0);
  const [isPlaying, setIsPlaying] = useState(false);
  const [speedAt, setSpeedAt] = useState(0);
  const [voices, setVoices] = useState<{ learner?: string; other?: string }>({});
  const [isSupported] = useState(isSpeechSupported);
  const run = useRef(0);
  const mounted = useRef(true);
  // The values a run reads as it goes, current whatever render started it.
  const live = useRef({ turns, language, voices, speed: DIALOGUE_SPEEDS[0] as number, onEnd });
  useEffect(() => {
    live.current = { turns, language, voices, speed: speedOf(speedAt), onEnd };
  });

  useEffect(() => {
    let current = true;
    void listVoicesAsync(language).then((found) => {
      if (current) setVoices({ learner: found[0]?.id, other: (found[1] ?? found[0])?.id });
    });
    return () => {
      current = false;
    };
  }, [language]);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      run.current += 1;
      void stopSpeakingAsync();
    };
  }, []);

  const playFrom = useCallback(
    (start: number) => {
      if (!isSupported || live.current.turns.length === 0) return;
      const thisRun = ++run.current;
      // A run in which no line could be spoken was not heard.
      let spokeOne = false;
      setIsPlaying(true);
      const step = (k: number) => {
        if (!mounted.current || run.current !== thisRun) return;
        const { turns: all, language: lang, voices: chosen, speed } = live.current;
        if (k >= all.length) {
          setIsPlaying(false);
          if (spokeOne) live.current.onEnd();
          return;
        }
        setIndex(k);
        const turn = all[k]!;
        speakAsync(turn.text, {
          language: lang,
          voiceId: turn.speaker === 'learner' ? chosen.learner : chosen.other,
          rateScale: speed,
          onDone: () => {
            spokeOne = true;
            step(k + 1);
          },
          onError: () => step(k + 1),
        }).catch(() => {
          if (run.current === thisRun) setIsPlaying(false);
        });
      };
      step(start);
    },
    [isSupported],
  );

  const pause = useCallback(() => {
    run.current += 1;
    setIsPlaying(false);
    void stopSpeakingAsync();
  }, []);

  const toggle = useCallback(() => {
    if (isPlaying) pause();
    else playFrom(index >= turns.length - 1 ? 0 : index);
  }, [isPlaying, pause, playFrom, index, turns.length]);

  const seek = useCallback(
    (position: number) => {
      const target = Math.min(Math.max(position, 0), Math.max(turns.length - 1, 0));
      if (isPlaying) {
        playFrom(target);
      } else {
        run.current += 1;
        void stopSpeakingAsync();
        setIndex(target);
      }
    },
    [isPlaying, playFrom, turns.length],
  );

  const cycleSpeed = useCallback(() => setSpeedAt((at) => (at + 1) % DIALOGUE_SPEEDS.length), []);

  const speed = speedOf(speedAt);
  return {
    index,
    isPlaying,
    speed,
    isSupported,
    toggle,
    pause,
    seek,
    cycleSpeed,
    ...playingTime(turns, index, speed),
  };
}
