// @vitest-environment happy-dom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { listVoicesAsync, rankVoices, speakAsync, useSpeak, type VoiceRecord } from './speech';
import { useVoiceStore, VOICE_STORAGE_KEY } from './voice-store';

/** A speech engine that records utterances and lets the test end them. */
class FakeSynthesis extends EventTarget {
  voices: { voiceURI: string; name: string; lang: string }[] = [];
  spoken: SpeechSynthesisUtterance[] = [];
  getVoices = () => this.voices as unknown as SpeechSynthesisVoice[];
  speak = (utterance: SpeechSynthesisUtterance) => {
    this.spoken.push(utterance);
  };
  cancel = vi.fn(() => {
    const playing = this.spoken.at(-1);
    playing?.onerror?.({ error: 'interrupted' } as SpeechSynthesisErrorEvent);
  });
}

class FakeUtterance {
  lang = '';
  rate = 1;
  voice: unknown = null;
  onend: (() => void) | null = null;
  onerror: ((event: { error: string }) => void) | null = null;
  constructor(public text: string) {}
}

let synthesis: FakeSynthesis;
beforeEach(() => {
  synthesis = new FakeSynthesis();
  vi.stubGlobal('speechSynthesis', synthesis);
  vi.stubGlobal('SpeechSynthesisUtterance', FakeUtterance);
  localStorage.clear();
  useVoiceStore.setState({ isHydrated: false, voiceIdByLanguage: {} });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const voice = (language: string, name: string, quality: VoiceRecord['quality'] = 'default'): VoiceRecord => ({
  id: `${language}/${name}`,
  name,
  language,
  quality,
});

describe('voice ranking', () => {
  it('prefers the listed variants, then enhanced voices, then names; two per tag', () => {
    const voices = [
      voice('en-GB', 'B'),
      voice('en-US', 'Z'),
      voice('en-US', 'A'),
      voice('en-US', 'M'),
      voice('en-AU', 'C'),
    ];
    expect(rankVoices('en', voices).map((v) => `${v.language} ${v.name}`)).toEqual([
      'en-US A',
      'en-US M',
      'en-GB B',
      'en-AU C',
    ]);
    const enhanced = [voice('de-DE', 'A'), voice('de-DE', 'Z', 'enhanced'), voice('fr-FR', 'F')];
    expect(rankVoices('de', enhanced).map((v) => v.name)).toEqual(['Z', 'A']);
  });

  it.each([
    {
      name: 'twelve voices of one tag',
      voices: Array.from({ length: 12 }, (_, i) => voice('es-ES', `V${i}`)),
      offered: 2,
    },
    {
      name: 'voices of six tags',
      voices: ['es-ES', 'es-MX', 'es-AR', 'es-CL', 'es-CO', 'es-PE'].map((tag) => voice(tag, tag)),
      offered: 5,
    },
  ])('offers at most two per tag and five in all: $name', ({ voices, offered }) => {
    expect(rankVoices('es', voices)).toHaveLength(offered);
  });

  it('waits for the engine to announce its voices, but not for ever', async () => {
    vi.useFakeTimers();
    const late = listVoicesAsync('en');
    synthesis.voices = [{ voiceURI: 'u1', name: 'Late', lang: 'en_US' }];
    synthesis.dispatchEvent(new Event('voiceschanged'));
    expect((await late).map((v) => [v.id, v.language])).toEqual([['u1', 'en-US']]);

    synthesis.voices = [];
    const never = listVoicesAsync('en');
    await vi.advanceTimersByTimeAsync(2000);
    expect(await never).toEqual([]);
  });
});

describe('speaking', () => {
  it.each([
    { rateScale: 0.25, rate: 0.4 },
    { rateScale: 2, rate: 1.6 },
    { rateScale: undefined, rate: 0.85 },
  ])('speaks at rate $rate for rate scale $rateScale', async ({ rateScale, rate }) => {
    await speakAsync('  hello  ', { language: 'ja', rateScale });
    const [utterance] = synthesis.spoken;
    expect([utterance!.text, utterance!.lang, utterance!.rate]).toEqual(['hello', 'ja-JP', rate]);
  });

  it('calls back done when stopped and error (with a warning) when failing', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const first = { onDone: vi.fn(), onError: vi.fn() };
    await speakAsync('one', { language: 'en', ...first });
    await speakAsync('two', { language: 'en', onError: vi.fn() });
    expect(first.onDone).toHaveBeenCalledOnce();
    expect(first.onError).not.toHaveBeenCalled();

    const failing = { onDone: vi.fn(), onError: vi.fn() };
    await speakAsync('three', { language: 'fr', ...failing });
    synthesis.spoken.at(-1)!.onerror!({ error: 'synthesis-failed' } as SpeechSynthesisErrorEvent);
    expect(failing.onError).toHaveBeenCalledOnce();
    expect(warn).toHaveBeenCalledWith('[speech] utterance failed (fr)');
    warn.mockRestore();
  });

  it('leaves everything alone for a blank text', async () => {
    const { result } = renderHook(() => useSpeak('en'));
    act(() => result.current.speak('   '));
    expect(result.current.isSpeaking).toBe(false);
    expect(synthesis.cancel).not.toHaveBeenCalled();
  });

  it('keeps speaking when an earlier, superseded utterance reports its end', async () => {
    useVoiceStore.setState({ voiceIdByLanguage: { en: 'en/Chosen' } });
    synthesis.voices = [{ voiceURI: 'en/Chosen', name: 'Chosen', lang: 'en-US' }];
    const { result } = renderHook(() => useSpeak('en'));
    await act(async () => result.current.speak('first'));
    await act(async () => result.current.speak('second'));
    // The first utterance was interrupted by the second: still speaking.
    expect(result.current.isSpeaking).toBe(true);
    expect((synthesis.spoken[1]!.voice as { voiceURI: string }).voiceURI).toBe('en/Chosen');
    act(() => synthesis.spoken[1]!.onend!(new Event('end') as SpeechSynthesisEvent));
    expect(result.current.isSpeaking).toBe(false);
  });

  it('reports speech as unsupported where the engine has none', () => {
    vi.stubGlobal('speechSynthesis', undefined);
    const { result } = renderHook(() => useSpeak('en'));
    act(() => result.current.speak('hello'));
    expect([result.current.isSupported, result.current.isSpeaking]).toEqual([false, false]);
  });
});

describe('voice store', () => {
  it('stores a choice and removes it again for the automatic voice', async () => {
    await useVoiceStore.getState().setVoice('en', 'en/A');
    await useVoiceStore.getState().setVoice('de', 'de/B');
    await useVoiceStore.getState().setVoice('en', null);
    expect(JSON.parse(localStorage.getItem(VOICE_STORAGE_KEY)!)).toEqual({ de: 'de/B' });
  });

  it.each([
    ['nothing stored', null, {}],
    ['a stored map', '{"fr":"fr/A"}', { fr: 'fr/A' }],
    ['malformed text', '{not json', {}],
    ['a list', '["x"]', {}],
  ])('hydrates from %s', async (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(VOICE_STORAGE_KEY, stored);
    await useVoiceStore.getState().hydrate();
    expect(useVoiceStore.getState()).toMatchObject({ isHydrated: true, voiceIdByLanguage: expected });
  });
});
