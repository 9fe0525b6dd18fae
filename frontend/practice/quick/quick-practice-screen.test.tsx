import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import type { UserVocabulary } from '../../foundation/resources/words/words-records';
import {
  createUserVocabulary,
  fakeService,
  pageOf,
  signIn,
} from '../../foundation/resources/words/words-test-kit';
import { renderRoutes } from '../practice-test-kit';
import { QuickPracticeScreen } from './quick-practice-screen';

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
  signIn('learner-1');
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const savedToday = (minutesAgo: number, vocabulary: Partial<NonNullable<UserVocabulary['vocabulary']>>) =>
  createUserVocabulary({
    createdAt: new Date(Date.now() - minutesAgo * 60_000).toISOString(),
    vocabulary: { id: `v-${vocabulary.lemma}`, language: 'en', lemma: 'x', ...vocabulary },
  });

function open(words: UserVocabulary[]) {
  fakeService({ 'GET /v1/user-vocabularies': () => ({ status: 200, body: pageOf(words) }) });
  return renderRoutes(
    [
      { path: '/practice/quick', element: <QuickPracticeScreen /> },
      { path: '/', element: <div>home tab</div> },
    ],
    '/practice/quick',
  ).router;
}

const mainButton = () => screen.getAllByRole('button').at(-1)!;

describe('quick practice', () => {
  it('plays the words of today that have a definition, oldest first', async () => {
    // Newest first, as the service lists them; the first minute of today keeps them all today.
    const minutes = Math.min(3, new Date().getHours() * 60 + new Date().getMinutes());
    const router = open([
      savedToday(0, {
        lemma: 'garden',
        definition: 'a piece of ground for plants',
        cefrLevel: 'a2',
        ipa: '/ˈɡɑːdən/',
      }),
      savedToday(minutes / 2, { lemma: 'blank', definition: '  ' }),
      savedToday(minutes, {
        lemma: 'river',
        definition: 'a large stream of water',
        sourceText: 'We walked along the river.',
        examples: ['The river flooded.', 'A river runs through it.'],
      }),
    ]);
    expect(await screen.findByText('\u201ca large stream of water\u201d')).toBeTruthy();
    expect(screen.getByTestId('quick-counter').textContent).toBe('1 / 2');
    expect(mainButton().textContent).toBe('TAP TO REVEAL');

    fireEvent.click(screen.getByTestId('quick-card'));
    expect(screen.getByText('river')).toBeTruthy();
    // A second press does not turn it back.
    fireEvent.click(screen.getByTestId('quick-card'));
    expect(mainButton().textContent).toBe('NEXT \u2192');

    // The panels open one at a time and close when pressed again.
    fireEvent.click(screen.getByRole('button', { name: 'SOURCE TEXT' }));
    expect(screen.getByTestId('quick-panel').textContent).toBe('\u201cWe walked along the river.\u201d');
    fireEvent.click(screen.getByRole('button', { name: 'EXAMPLES' }));
    expect(screen.getByTestId('quick-panel').textContent).toBe(
      '\u00b7The river flooded.\u00b7A river runs through it.',
    );
    fireEvent.click(screen.getByRole('button', { name: 'EXAMPLES' }));
    expect(screen.queryByTestId('quick-panel')).toBeNull();

    fireEvent.click(mainButton());
    expect(screen.getByTestId('quick-counter').textContent).toBe('2 / 2');
    expect(screen.getByText('\u201ca piece of ground for plants\u201d')).toBeTruthy();
    fireEvent.click(mainButton());
    expect(screen.getByText('/ˈɡɑːdən/')).toBeTruthy();
    expect(screen.getByText('A2')).toBeTruthy();
    // Neither a source text nor examples: no panels.
    expect(screen.queryByRole('button', { name: 'SOURCE TEXT' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'EXAMPLES' })).toBeNull();

    fireEvent.click(mainButton());
    expect(screen.getAllByText('DECK DONE')).toHaveLength(2);
    await act(async () => fireEvent.click(mainButton()));
    // Opened directly, there is nothing to go back to: home.
    await screen.findByText('home tab');
    expect(router.state.location.pathname).toBe('/');
  });

  it('says so when nothing with a definition was saved today', async () => {
    open([savedToday(0, { lemma: 'bare' }), createUserVocabulary({ createdAt: '2020-01-01T10:00:00Z' })]);
    expect(await screen.findByText('No words saved today yet')).toBeTruthy();
  });
});
