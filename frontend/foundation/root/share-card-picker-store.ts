import { create } from 'zustand';

/** An unanswered request is dropped after this long. */
export const SHARE_CARD_PICK_TIMEOUT_MS = 60_000;

export interface ShareCardRequest {
  variants: readonly string[];
  /** The variant in use, if any. */
  current?: string;
  previewBaseUrl: string;
}

interface OpenRequest extends ShareCardRequest {
  resolve: (variant: string | null) => void;
}

interface ShareCardPickerState {
  request: OpenRequest | null;
  /** How many picker sheets are mounted. */
  hostCount: number;
  /** Counts a mounted sheet; returns the function that uncounts it. */
  registerHost: () => () => void;
  /** Answers the open request, if any. */
  settle: (variant: string | null) => void;
}

export const useShareCardPickerStore = create<ShareCardPickerState>()((set, get) => ({
  request: null,
  hostCount: 0,
  registerHost: () => {
    set((state) => ({ hostCount: state.hostCount + 1 }));
    let registered = true;
    return () => {
      if (!registered) return;
      registered = false;
      set((state) => ({ hostCount: Math.max(0, state.hostCount - 1) }));
    };
  },
  settle: (variant) => {
    const { request } = get();
    if (!request) return;
    set({ request: null });
    request.resolve(variant);
  },
}));

/**
 * Asks the learner to pick a card variant: the key picked, or null when the sheet is closed,
 * nothing is picked within a minute, or no picker sheet is mounted.
 */
export function pickShareCardVariant(request: ShareCardRequest): Promise<string | null> {
  const store = useShareCardPickerStore.getState();
  if (store.hostCount === 0) return Promise.resolve(null);
  // A request still open is answered with null before the new one takes its place.
  store.settle(null);
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      const state = useShareCardPickerStore.getState();
      if (state.request === open) state.settle(null);
    }, SHARE_CARD_PICK_TIMEOUT_MS);
    const open: OpenRequest = {
      ...request,
      resolve: (variant) => {
        clearTimeout(timer);
        resolve(variant);
      },
    };
    useShareCardPickerStore.setState({ request: open });
  });
}
