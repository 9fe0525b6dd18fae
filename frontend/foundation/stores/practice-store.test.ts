import { beforeEach, expect, it } from 'vitest';
import { usePracticeStore } from './practice-store';

const store = usePracticeStore;
const state = () => store.getState();
const mistake = {
  questionIndex: 1,
  question: 'der Hund',
  selectedText: 'cat',
  correctText: 'dog',
};

beforeEach(() => store.setState(store.getInitialState(), true));

function answerTwoItems() {
  state().setItemResult(0, true);
  state().setItemResult(1, 'pending');
  state().addMistake(mistake);
  state().setCurrentItemIndex(2);
}

it('starting the active session again keeps the run where it was', () => {
  state().startRun('s1');
  answerTwoItems();
  state().startRun('s1');
  expect(state()).toMatchObject({
    activeSessionId: 's1',
    currentItemIndex: 2,
    itemResults: { 0: true, 1: 'pending' },
    mistakes: [mistake],
  });
});

it('starting another session starts the run over', () => {
  state().startRun('s1');
  answerTwoItems();
  state().startRun('s2');
  expect(state()).toMatchObject({
    activeSessionId: 's2',
    currentItemIndex: 0,
    itemResults: {},
    mistakes: [],
  });
});

it('resetting the run keeps the last completion and its mistakes', () => {
  state().startRun('s1');
  answerTwoItems();
  state().setLastCompletion({ score: 80, completionTime: 42_000 });
  state().setLastRunMistakes([mistake]);
  state().resetRun();
  expect(state()).toMatchObject({
    activeSessionId: null,
    currentItemIndex: 0,
    itemResults: {},
    mistakes: [],
    lastCompletion: { score: 80, completionTime: 42_000 },
    lastRunMistakes: [mistake],
  });
  state().clearLastCompletion();
  expect(state().lastCompletion).toBeNull();
});
