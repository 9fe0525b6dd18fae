// @vitest-environment happy-dom
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DialogueTurn } from '../../foundation/resources/dialogues/dialogues';
import { useDialoguePlayer } from './use-dialogue-player';

/** A speech engine whose utterances all end, or all fail, as the test says. */
class FakeSynthesis extends EventTarget {
  fail = false;
  spoken: { text: string; voice: string | undefined }[] = [];
  getVoices = () =>
    [
      { voiceURI: 'first', name: 'First', lang: 'en-US' },
      { voiceURI: 'second', name: 'Second', lang: 'en-US' },
    ] as SpeechSynthesisVoice[];
  speak = (utterance: SpeechSynthesisUtterance) => {
    this.spoken.push({ text: utterance.text, voice: utterance.voice?.voiceURI });
    setTimeout(() => {
      if (this.fail) utterance.onerror?.({ error: 'synthesis-failed' } as SpeechSynthesisErrorEvent);
      else utterance.onend?.({} as SpeechSynthesisEvent);
    }, 0);
  };
  cancel = () => {};
}

class FakeUtterance {
  lang = '';
  rate = 1;
  voice: unknown = null;
  onend: ((event: SpeechSynthesisEvent) => void) | null = null;
  onerror: ((event: SpeechSynthesisErrorEvent) => void) | null = null;
  constructor(public text: string) {}
}

const turns: DialogueTurn[] = ['One line.', 'Another line.', 'The last line.'].map((text, ordinal) => ({
  ordinal,
  speaker: ordinal % 2 ? 'other' : 'learner',
  speakerLabel: ordinal % 2 ? 'Sam' : 'Ada',
  text,
  spans: [],
}));

let synthesis: FakeSynthesis;
beforeEach(() => {
  synthesis = new FakeSynthesis();
  vi.stubGlobal('speechSynthesis', synthesis);
  vi.stubGlobal('SpeechSynthesisUtterance', FakeUtterance);
});
afterEach(() => vi.unstubAllGlobals());

describe('the dialogue player', () => {
  it('speaks every turn to the end and counts it heard; again from the start on the next play', async () => {
    const onEnd = vi.fn();
    const { result, unmount } = renderHook(() => useDialoguePlayer(turns, 'en', onEnd));
    // Voices are listed first: the learner's turns take the first, the partner's the second.
    await act(() => Promise.resolve());
    act(() => result.current.toggle());
    // The end is told before React has drawn the stopped player.
    await waitFor(() => {
      expect(onEnd).toHaveBeenCalledTimes(1);
      expect(result.current.isPlaying).toBe(false);
    });
    expect(result.current.index).toBe(2);
    expect(synthesis.spoken).toEqual([
      { text: 'One line.', voice: 'first' },
      { text: 'Another line.', voice: 'second' },
      { text: 'The last line.', voice: 'first' },
    ]);

    act(() => result.current.toggle());
    expect(result.current.index).toBe(0);
    await waitFor(() => expect(onEnd).toHaveBeenCalledTimes(2));
    unmount();
  });

  it('never counts a run in which every line failed', async () => {
    synthesis.fail = true;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const onEnd = vi.fn();
    const { result, unmount } = renderHook(() => useDialoguePlayer(turns, 'en', onEnd));
    act(() => result.current.toggle());
    await waitFor(() => expect(synthesis.spoken).toHaveLength(3));
    await waitFor(() => expect(result.current.isPlaying).toBe(false));
    expect(onEnd).not.toHaveBeenCalled();
    expect(warn.mock.calls).toEqual([
      ['[speech] utterance failed (en)'],
      ['[speech] utterance failed (en)'],
      ['[speech] utterance failed (en)'],
    ]);
    unmount();
  });

  it('keeps seeking inside the turns, cycles the speed and pauses', () => {
    const { result, unmount } = renderHook(() => useDialoguePlayer(turns, 'en', vi.fn()));
    act(() => result.current.seek(-1));
    expect(result.current.index).toBe(0);
    act(() => result.current.seek(5));
    expect(result.current.index).toBe(2);
    const speeds = [result.current.speed];
    for (let i = 0; i < 3; i += 1) {
      act(() => result.current.cycleSpeed());
      speeds.push(result.current.speed);
    }
    expect(speeds).toEqual([1, 0.75, 1.25, 1]);
    act(() => result.current.toggle());
    expect(result.current.isPlaying).toBe(true);
    act(() => result.current.pause());
    expect(result.current.isPlaying).toBe(false);
    unmount();
  });
});
