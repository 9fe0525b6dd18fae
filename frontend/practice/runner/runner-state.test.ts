import { describe, expect, it } from 'vitest';
import type { AttemptResult } from '../../foundation/resources/practice/practice-records';
import {
  INCOMPLETE_PASS,
  initialRunnerState,
  runnerReducer,
  type RunnerAction,
  type RunnerState,
} from './runner-state';

const right: AttemptResult = { isCorrect: true, correctAnswer: { correctAnswer: 'river' } };
const wrong: AttemptResult = { isCorrect: false, correctAnswer: { correctAnswer: 'river' } };
const mistake = (index: number) => ({
  questionIndex: index,
  question: 'q',
  selectedText: 'x',
  correctText: 'river',
});

/** A run of `count` items, with results and the current index given. */
function run(overrides: Partial<RunnerState> = {}, count = 3): RunnerState {
  return {
    ...initialRunnerState({ currentItemIndex: 0, itemResults: {}, mistakes: [] }, count, 1_000),
    ...overrides,
  };
}

const apply = (state: RunnerState, ...actions: RunnerAction[]) => actions.reduce(runnerReducer, state);

interface Case {
  name: string;
  from: RunnerState;
  actions: RunnerAction[];
  expect: Partial<RunnerState>;
  /** The state must come back unchanged (the action was refused). */
  ignored?: boolean;
}

const cases: Case[] = [
  {
    name: 'submit marks the item in flight and clears an old error',
    from: run({ error: { isNetworkError: false, errorCode: 'x' } }),
    actions: [{ type: 'submit', itemId: 'a' }],
    expect: { attemptInFlight: 'a', error: null },
  },
  {
    name: 'a second submit while the answer is on its way is ignored',
    from: run({ attemptInFlight: 'a' }),
    actions: [{ type: 'submit', itemId: 'a' }],
    expect: {},
    ignored: true,
  },
  {
    name: 'an item that has its grading takes no further answer',
    from: run({ feedback: { itemId: 'a', result: right } }),
    actions: [{ type: 'submit', itemId: 'a' }],
    expect: {},
    ignored: true,
  },
  {
    name: 'a right grading is kept as feedback and result',
    from: run(),
    actions: [
      { type: 'submit', itemId: 'a' },
      { type: 'graded', itemId: 'a', index: 0, result: right, mistake: null },
    ],
    expect: {
      feedback: { itemId: 'a', result: right },
      itemResults: { 0: true },
      mistakes: [],
      attemptInFlight: null,
    },
  },
  {
    name: 'a wrong grading adds its mistake',
    from: run(),
    actions: [
      { type: 'submit', itemId: 'a' },
      { type: 'graded', itemId: 'a', index: 0, result: wrong, mistake: mistake(0) },
    ],
    expect: { itemResults: { 0: false }, mistakes: [mistake(0)] },
  },
  {
    name: 'a queued answer counts as pending and keeps its item marked',
    from: run(),
    actions: [
      { type: 'submit', itemId: 'a' },
      { type: 'queued', index: 0 },
    ],
    expect: { itemResults: { 0: 'pending' }, attemptInFlight: 'a', feedback: null },
  },
  {
    name: 'a refused answer frees the item for another try and shows the error',
    from: run(),
    actions: [
      { type: 'submit', itemId: 'a' },
      { type: 'failed', itemId: 'a', error: { isNetworkError: false, errorCode: 'bad' } },
    ],
    expect: { attemptInFlight: null, error: { isNetworkError: false, errorCode: 'bad' }, itemResults: {} },
  },
  {
    name: 'advance goes to the next item without a result and forgets the item screen',
    from: run({
      itemResults: { 0: true, 1: 'pending' },
      feedback: { itemId: 'a', result: right },
      hintCount: 2,
      canCheck: true,
      lives: { itemId: 'a', left: 1, limit: 4 },
    }),
    actions: [{ type: 'advance', at: 5_000 }],
    expect: {
      currentItemIndex: 2,
      shownAt: 5_000,
      feedback: null,
      hintCount: 0,
      canCheck: false,
      lives: null,
    },
  },
  {
    name: 'advance comes back to an earlier item left open',
    from: run({ currentItemIndex: 2, itemResults: { 0: true, 2: false } }),
    actions: [{ type: 'advance', at: 5_000 }],
    expect: { currentItemIndex: 1 },
  },
  {
    name: 'advance after the last result asks for the completion',
    from: run({ currentItemIndex: 2, itemResults: { 0: true, 1: 'pending', 2: false } }),
    actions: [{ type: 'advance', at: 5_000 }],
    expect: { currentItemIndex: 2, completion: 'wanted' },
  },
  {
    name: 'a skip counts wrong, adds its mistake and moves on at once',
    from: run({ currentItemIndex: 1 }),
    actions: [{ type: 'skip', itemId: 'b', index: 1, mistake: mistake(1), at: 7_000 }],
    expect: {
      itemResults: { 1: false },
      mistakes: [mistake(1)],
      currentItemIndex: 2,
      skipsInFlight: ['b'],
      shownAt: 7_000,
    },
  },
  {
    name: 'a skip of an item that already has a result is ignored',
    from: run({ itemResults: { 0: false } }),
    actions: [{ type: 'skip', itemId: 'a', index: 0, mistake: mistake(0), at: 7_000 }],
    expect: {},
    ignored: true,
  },
  {
    name: 'the completion waits while a skip is on its way',
    from: run({ completion: 'wanted', skipsInFlight: ['c'] }),
    actions: [{ type: 'completing' }],
    expect: {},
    ignored: true,
  },
  {
    name: 'once the skip settled the completion goes out, only once',
    from: run({ completion: 'wanted', skipsInFlight: ['c'] }),
    actions: [{ type: 'skipSettled', itemId: 'c' }, { type: 'completing' }, { type: 'completing' }],
    expect: { completion: 'sending', skipsInFlight: [] },
  },
  {
    name: 'a completed session stays done',
    from: run({ completion: 'sending' }),
    actions: [{ type: 'completed' }, { type: 'advance', at: 9_000 }],
    expect: { completion: 'done' },
  },
  {
    name: 'a completion without a connection is queued',
    from: run({ completion: 'sending' }),
    actions: [{ type: 'completionQueued' }],
    expect: { completion: 'queued' },
  },
  {
    name: 'incomplete_pass with an item never answered jumps to it',
    from: run({ completion: 'sending', currentItemIndex: 2, itemResults: { 0: true, 2: true } }),
    actions: [{ type: 'refused', error: { isNetworkError: false, errorCode: INCOMPLETE_PASS }, at: 8_000 }],
    expect: { completion: 'running', currentItemIndex: 1, error: null, shownAt: 8_000 },
  },
  {
    name: 'incomplete_pass while every item has a result (some pending) shows the error',
    from: run({
      completion: 'sending',
      currentItemIndex: 2,
      itemResults: { 0: true, 1: 'pending', 2: true },
    }),
    actions: [{ type: 'refused', error: { isNetworkError: false, errorCode: INCOMPLETE_PASS }, at: 8_000 }],
    expect: {
      completion: 'running',
      currentItemIndex: 2,
      error: { isNetworkError: false, errorCode: INCOMPLETE_PASS },
    },
  },
  {
    name: 'resuming on an item answered before leaving moves past it',
    from: run({ currentItemIndex: 0, itemResults: { 0: false } }),
    actions: [{ type: 'resume', at: 3_000 }],
    expect: { currentItemIndex: 1, shownAt: 3_000 },
  },
  {
    name: 'resuming on an open item keeps it',
    from: run({ currentItemIndex: 1, itemResults: { 0: false } }),
    actions: [{ type: 'resume', at: 3_000 }],
    expect: { currentItemIndex: 1, shownAt: 1_000 },
  },
  {
    name: 'resuming past the end goes to the first open item',
    from: run({ currentItemIndex: 5, itemResults: { 1: true, 2: true } }),
    actions: [{ type: 'resume', at: 3_000 }],
    expect: { currentItemIndex: 0 },
  },
  {
    name: 'resuming with every result present asks for the completion',
    from: run({ currentItemIndex: 2, itemResults: { 0: true, 1: 'pending', 2: true } }),
    actions: [{ type: 'resume', at: 3_000 }],
    expect: { completion: 'wanted' },
  },
  {
    name: 'hints stop at the budget',
    from: run(),
    actions: [
      { type: 'hint', budget: 2 },
      { type: 'hint', budget: 2 },
      { type: 'hint', budget: 2 },
    ],
    expect: { hintCount: 2 },
  },
];

describe('runnerReducer', () => {
  it.each(cases)('$name', ({ from, actions, expect: expected, ignored }) => {
    const after = apply(from, ...actions);
    if (ignored) expect(after).toBe(from);
    expect(after).toMatchObject(expected);
  });

  it('a session without items never asks for a completion', () => {
    const empty = run({}, 0);
    expect(apply(empty, { type: 'resume', at: 2 }, { type: 'advance', at: 3 })).toMatchObject({
      completion: 'running',
    });
  });
});
