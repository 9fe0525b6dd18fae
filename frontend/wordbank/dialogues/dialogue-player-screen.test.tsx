// The dialogue player's side panel: in the desktop main window its top keeps clear of the
// window buttons, so the panel's close button stays within reach.
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge } from '../../bridge/fake-host-bridge';
import { i18n, init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import { fakeService, signIn } from '../../foundation/resources/words/words-test-kit';
import { DialoguePlayerScreen } from './dialogue-player-screen';

const DIALOGUE = {
  id: 'd1',
  status: 'ready',
  title: 'Essen: Brot',
  context: 'food',
  sourceLanguage: 'en',
  targetLanguage: 'de',
  turnCount: 2,
  heardCount: 0,
  turns: [
    { ordinal: 0, speaker: 'other', speakerLabel: 'Sam', text: 'Wollen wir?', spans: [] },
    { ordinal: 1, speaker: 'learner', speakerLabel: 'Ada', text: 'Gern.', spans: [] },
  ],
};

beforeAll(() => init());
beforeEach(async () => {
  await i18n.changeLanguage('en');
  signIn('learner-1');
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: 1280 });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: 800 });
  fakeService({ 'GET /v1/dialogues/d1': () => ({ status: 200, body: { data: DIALOGUE } }) });
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('the side panel', () => {
  it.each([
    ['the desktop main window', '40px', 'main'],
    ['the capture panel', '0px', 'capture'],
    ['a browser', '0px', null],
  ])('in %s starts %s down', async (_, top, label) => {
    const bridge = label === null ? undefined : installFakeHostBridge({ label });
    try {
      openScreen([{ path: '/dialogue/:id', element: <DialoguePlayerScreen /> }], '/dialogue/d1');
      const open = await screen.findByRole('button', { name: 'Script and export' });
      await act(async () => fireEvent.click(open));
      expect(screen.getByTestId('side-panel').style.paddingTop).toBe(top);
    } finally {
      bridge?.remove();
    }
  });
});
