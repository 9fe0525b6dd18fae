// The state of a practice run on screen and every way it changes, as one pure reducer: which
// item is shown, how each answer went, what is in flight and whether the session is being
// completed. The runner hook sends the requests and feeds their outcomes back in as actions.
import type { ApiError } from '../../foundation/api/api-error';
import type { AttemptResult } from '../../foundation/resources/practice/practice-records';
import type { ItemResult, PracticeMistake } from '../../foundation/stores/practice-store';

export const INCOMPLETE_PASS = 'exercises.session.incomplete_pass';

/** What survives leaving the route: the run store keeps it per window. */
export interface RunProgress {
  currentItemIndex: number;
  itemResults: Readonly<Record<number, ItemResult>>;
  mistakes: readonly PracticeMistake[];
}

type CompletionPhase =
  /** Items are still being answered. */
  | 'running'
  /** Every item has a result; the completion goes out once no skip is in flight. */
  | 'wanted'
  | 'sending'
  | 'done'
  /** The completion could not reach the service and waits in the offline queue. */
  | 'queued';

export interface RunnerState extends RunProgress {
  itemCount: number;
  /** When the current item was shown (ms since the epoch). */
  shownAt: number;
  /** The grading of the current item, kept with its id so it shows only for that item. */
  feedback: { itemId: string; result: AttemptResult } | null;
  error: ApiError | null;
  hintCount: number;
  canCheck: boolean;
  lives: { itemId: string; left: number; limit: number } | null;
  /** The item whose answer is on its way (a queued answer keeps its item marked). */
  attemptInFlight: string | null;
  /** Skipped items whose empty answer has not settled yet; the completion waits for them. */
  skipsInFlight: readonly string[];
  completion: CompletionPhase;
}

export type RunnerAction =
  | { type: 'resume'; at: number }
  | { type: 'submit'; itemId: string }
  | { type: 'graded'; itemId: string; index: number; result: AttemptResult; mistake: PracticeMistake | null }
  | { type: 'queued'; index: number }
  | { type: 'failed'; itemId: string; error: ApiError }
  | { type: 'skip'; itemId: string; index: number; mistake: PracticeMistake; at: number }
  | { type: 'skipSettled'; itemId: string }
  | { type: 'advance'; at: number }
  | { type: 'completing' }
  | { type: 'completed' }
  | { type: 'completionQueued' }
  | { type: 'refused'; error: ApiError; at: number }
  | { type: 'hint'; budget: number }
  | { type: 'canCheck'; value: boolean }
  | { type: 'lives'; itemId: string; left: number; limit: number };

/** What the screen keeps about the item on show, as it is when an item appears. */
const FRESH_ITEM_SCREEN = {
  feedback: null,
  error: null,
  hintCount: 0,
  canCheck: false,
  lives: null,
  attemptInFlight: null,
} as const;

export function initialRunnerState(progress: RunProgress, itemCount: number, at: number): RunnerState {
  return {
    ...progress,
    itemCount,
    shownAt: at,
    ...FRESH_ITEM_SCREEN,
    skipsInFlight: [],
    completion: 'running',
  };
}

const hasResult = (state: RunProgress, index: number) => state.itemResults[index] !== undefined;

function firstMissing(state: RunnerState, from = 0): number | undefined {
  for (let index = from; index < state.itemCount; index += 1) if (!hasResult(state, index)) return index;
  return undefined;
}

/** The current item changes: everything the screen kept about the previous one is dropped. */
function showItem(state: RunnerState, index: number, at: number): RunnerState {
  return { ...state, currentItemIndex: index, shownAt: at, ...FRESH_ITEM_SCREEN };
}

/**
 * Moves on to the next item without a result: after the current one first, then any earlier
 * one left open; when none is left, the session is to be completed.
 */
function moveOn(state: RunnerState, at: number): RunnerState {
  const next = firstMissing(state, state.currentItemIndex + 1) ?? firstMissing(state);
  if (next !== undefined) return showItem(state, next, at);
  if (state.completion !== 'running' || state.itemCount === 0) return state;
  return { ...state, completion: 'wanted' };
}

export function runnerReducer(state: RunnerState, action: RunnerAction): RunnerState {
  switch (action.type) {
    case 'resume':
      // Coming back to a run: an item answered before leaving is not shown as new again.
      if (state.itemCount === 0) return state;
      if (state.currentItemIndex < state.itemCount && !hasResult(state, state.currentItemIndex)) return state;
      return moveOn(
        { ...state, currentItemIndex: Math.min(state.currentItemIndex, state.itemCount) - 1 },
        action.at,
      );
    case 'submit':
      if (state.completion !== 'running' || state.feedback?.itemId === action.itemId) return state;
      if (state.attemptInFlight !== null) return state;
      return { ...state, attemptInFlight: action.itemId, error: null };
    case 'graded':
      if (state.attemptInFlight !== action.itemId) return state;
      return {
        ...state,
        attemptInFlight: null,
        feedback: { itemId: action.itemId, result: action.result },
        itemResults: { ...state.itemResults, [action.index]: action.result.isCorrect },
        mistakes: action.mistake ? [...state.mistakes, action.mistake] : state.mistakes,
      };
    case 'queued':
      return { ...state, itemResults: { ...state.itemResults, [action.index]: 'pending' } };
    case 'failed':
      if (state.attemptInFlight !== action.itemId) return state;
      return { ...state, attemptInFlight: null, error: action.error };
    case 'skip': {
      if (state.skipsInFlight.includes(action.itemId) || hasResult(state, action.index)) return state;
      const skipped: RunnerState = {
        ...state,
        itemResults: { ...state.itemResults, [action.index]: false },
        mistakes: [...state.mistakes, action.mistake],
        skipsInFlight: [...state.skipsInFlight, action.itemId],
      };
      return moveOn(skipped, action.at);
    }
    case 'skipSettled':
      return { ...state, skipsInFlight: state.skipsInFlight.filter((id) => id !== action.itemId) };
    case 'advance':
      return moveOn(state, action.at);
    case 'completing':
      if (state.completion !== 'wanted' || state.skipsInFlight.length > 0) return state;
      return { ...state, completion: 'sending' };
    case 'completed':
      return state.completion === 'sending' ? { ...state, completion: 'done' } : state;
    case 'completionQueued':
      return state.completion === 'sending' ? { ...state, completion: 'queued' } : state;
    case 'refused': {
      if (state.completion !== 'sending') return state;
      const open = firstMissing(state);
      // The service still misses an answer the run never gave: the learner answers it now.
      if (action.error.errorCode === INCOMPLETE_PASS && open !== undefined) {
        return showItem({ ...state, completion: 'running' }, open, action.at);
      }
      return { ...state, completion: 'running', error: action.error };
    }
    case 'hint':
      return state.hintCount >= action.budget ? state : { ...state, hintCount: state.hintCount + 1 };
    case 'canCheck':
      return state.canCheck === action.value ? state : { ...state, canCheck: action.value };
    case 'lives': {
      const { lives } = state;
      if (
        lives &&
        lives.itemId === action.itemId &&
        lives.left === action.left &&
        lives.limit === action.limit
      )
        return state;
      return { ...state, lives: { itemId: action.itemId, left: action.left, limit: action.limit } };
    }
  }
}

/** The progress part of a state, as the run store keeps it. */
export function progressOf(state: RunnerState): RunProgress {
  return {
    currentItemIndex: state.currentItemIndex,
    itemResults: state.itemResults,
    mistakes: state.mistakes,
  };
}
