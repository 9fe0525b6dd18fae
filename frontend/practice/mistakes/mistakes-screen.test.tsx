import { cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import { usePracticeStore, type PracticeMistake } from '../../foundation/stores/practice-store';
import { renderRoutes } from '../practice-test-kit';
import { MistakesScreen } from './mistakes-screen';

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
  usePracticeStore.setState(usePracticeStore.getInitialState(), true);
});
afterEach(cleanup);

function open(mistakes: PracticeMistake[], path = '/practice/mistakes?title=Cloze%20Mistakes') {
  usePracticeStore.getState().setLastRunMistakes(mistakes);
  return renderRoutes(
    [
      { path: '/practice/mistakes', element: <MistakesScreen /> },
      { path: '/practices', element: <div>practices tab</div> },
      { path: '/result', element: <div>the result</div> },
    ],
    path,
  ).router;
}

describe('the mistakes screen', () => {
  it('congratulates on a run without mistakes', () => {
    open([]);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('CLOZE MISTAKES');
    expect(screen.getByTestId('mistakes-count').textContent).toBe('No mistakes 🎉');
    expect(screen.getByText('Perfect run.')).toBeTruthy();
    expect(screen.getByText('You answered everything correctly. Want to try another practice?')).toBeTruthy();
  });

  it('shows each wrong answer beside the right one, with its sentence and explanation when given', () => {
    open(
      [
        {
          questionIndex: 0,
          question: 'a large stream of water',
          selectedText: '(no answer)',
          correctText: 'river',
        },
        {
          questionIndex: 3,
          question: 'Which one flows?',
          selectedText: 'valley',
          correctText: 'river',
          sentence: 'We walked along the river.',
          explanation: 'A valley lies between hills; it does not flow.',
        },
      ],
      '/practice/mistakes',
    );
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('MISTAKES');
    expect(screen.getByTestId('mistakes-count').textContent).toBe('2 mistakes');
    const [first, second] = screen.getAllByTestId('mistake');
    expect(within(first!).getByText('QUESTION 1')).toBeTruthy();
    expect(within(first!).getByTestId('your-answer').textContent).toBe('(no answer)');
    expect(within(first!).getByTestId('correct-answer').textContent).toBe('river');
    expect(within(first!).queryByText('Explanation')).toBeNull();
    expect(within(second!).getByText('QUESTION 4')).toBeTruthy();
    expect(within(second!).getByText('We walked along the river.')).toBeTruthy();
    expect(within(second!).getByText('A valley lies between hills; it does not flow.')).toBeTruthy();
  });

  it('counts one mistake in the singular', () => {
    open([{ questionIndex: 2, question: 'q', selectedText: 'a', correctText: 'b' }]);
    expect(screen.getByTestId('mistakes-count').textContent).toBe('1 mistake');
  });

  it('leads to the practices tab in place of itself', async () => {
    const router = open([]);
    fireEvent.click(screen.getByRole('button', { name: 'BACK TO PRACTICES' }));
    await screen.findByText('practices tab');
    expect(router.state.location.pathname).toBe('/practices');
  });
});
