import { create } from 'zustand';

// The learner's voice per language for reading aloud, chosen on this device. Apart from the
// speaking itself: every window reads the choice at its start, and only the screens that speak
// load the rest.

export const VOICE_STORAGE_KEY = 'korvel.speech.voices';

interface VoiceStoreState {
  isHydrated: boolean;
  /** Language code -> voice id; a missing entry means the engine's own choice. */
  voiceIdByLanguage: Record<string, string>;
  hydrate: () => Promise<void>;
  setVoice: (language: string, voiceId: string | null) => Promise<void>;
}

function readVoiceMap(): Record<string, string> {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(VOICE_STORAGE_KEY) ?? '{}');
    if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return {};
    return Object.fromEntries(
      Object.entries(parsed).filter((entry): entry is [string, string] => typeof entry[1] === 'string'),
    );
  } catch {
    return {};
  }
}

/** The learner's voice per language, kept in local storage. */
export const useVoiceStore = create<VoiceStoreState>()((set, get) => ({
  isHydrated: false,
  voiceIdByLanguage: {},
  hydrate: async () => {
    set({ voiceIdByLanguage: readVoiceMap(), isHydrated: true });
  },
  setVoice: async (language, voiceId) => {
    const next = { ...get().voiceIdByLanguage };
    if (voiceId === null) delete next[language];
    else next[language] = voiceId;
    set({ voiceIdByLanguage: next });
    try {
      localStorage.setItem(VOICE_STORAGE_KEY, JSON.stringify(next));
    } catch {
      // the choice holds until the window closes
    }
  },
}));
