// The practice run on screen in this window: which session, which item, how each answer went.
import { create } from 'zustand';

/** A wrong answer of the run, kept for the results screen and quick practice. */
export interface PracticeMistake {
  questionIndex: number;
  question: string;
  selectedText: string;
  correctText: string;
  /** The sentence the question was asked in, when it had one. */
  sentence?: string;
  explanation?: string;
}

/** true: correct; false: wrong; "pending": the answer is queued until the service is reachable. */
export type ItemResult = boolean | 'pending';

interface PracticeCompletion {
  score: number;
  /** Milliseconds. */
  completionTime: number;
}

interface PracticeRun {
  activeSessionId: string | null;
  currentItemIndex: number;
  itemResults: Readonly<Record<number, ItemResult>>;
  mistakes: readonly PracticeMistake[];
  lastCompletion: PracticeCompletion | null;
  lastRunMistakes: readonly PracticeMistake[];
}

interface PracticeRunActions {
  /** Starts a run of the session; the run already going for that session is kept as it is. */
  startRun(sessionId: string): void;
  setCurrentItemIndex(index: number): void;
  setItemResult(index: number, result: ItemResult): void;
  addMistake(mistake: PracticeMistake): void;
  /** Ends the run; the last completion and its mistakes stay for the results screen. */
  resetRun(): void;
  setLastCompletion(completion: PracticeCompletion): void;
  clearLastCompletion(): void;
  setLastRunMistakes(mistakes: readonly PracticeMistake[]): void;
}

const freshRun = {
  activeSessionId: null,
  currentItemIndex: 0,
  itemResults: {},
  mistakes: [],
} satisfies Partial<PracticeRun>;

export const usePracticeStore = create<PracticeRun & PracticeRunActions>()((set) => ({
  ...freshRun,
  lastCompletion: null,
  lastRunMistakes: [],
  startRun: (sessionId) =>
    set(({ activeSessionId }) =>
      activeSessionId === sessionId ? {} : { ...freshRun, activeSessionId: sessionId },
    ),
  setCurrentItemIndex: (index) => set({ currentItemIndex: index }),
  setItemResult: (index, result) =>
    set(({ itemResults }) => ({
      itemResults: { ...itemResults, [index]: result },
    })),
  addMistake: (mistake) => set(({ mistakes }) => ({ mistakes: [...mistakes, mistake] })),
  resetRun: () => set(freshRun),
  setLastCompletion: (completion) => set({ lastCompletion: completion }),
  clearLastCompletion: () => set({ lastCompletion: null }),
  setLastRunMistakes: (mistakes) => set({ lastRunMistakes: mistakes }),
}));
