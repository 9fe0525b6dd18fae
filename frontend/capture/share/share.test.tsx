import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { createMemoryRouter, RouterProvider, useLocation } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../foundation/auth/auth-store';
import { i18n, init } from '../../foundation/i18n/runtime';
import { fakeService, storeSessionTokens } from '../../foundation/resources/words/words-test-kit';
import { rootComponent } from '../../foundation/root/root-components';
import { ShareDialog } from './share-dialog';
import { desktopShareIntents, type ShareIntent, type ShareIntentSource } from './share-intent';
import { ShareIntentGate } from './share-intent-gate';

/** A platform whose waiting intent the test sets; `clear` forgets it as a platform would. */
function fakeIntents(first: ShareIntent | null) {
  let waiting = first;
  const source: ShareIntentSource = {
    read: vi.fn(() => Promise.resolve(waiting)),
    clear: vi.fn(() => {
      waiting = null;
    }),
  };
  return {
    source,
    share(intent: ShareIntent) {
      waiting = intent;
      document.dispatchEvent(new Event('visibilitychange'));
    },
  };
}

function Where() {
  const location = useLocation();
  return <p data-testid="where">{location.pathname + location.search}</p>;
}

function openGate(source: ShareIntentSource) {
  const router = createMemoryRouter(
    [
      {
        path: '/',
        element: (
          <>
            <ShareIntentGate source={source} />
            <Where />
          </>
        ),
        children: [{ path: 'share', element: null }],
      },
    ],
    { initialEntries: ['/'] },
  );
  render(<RouterProvider router={router} />);
  return router;
}

beforeEach(async () => {
  await init();
  await i18n.changeLanguage('en');
});

afterEach(() => {
  cleanup();
  localStorage.clear();
  vi.unstubAllGlobals();
  useAuthStore.setState({ isAuthenticated: false, user: null });
});

describe('ShareIntentGate', () => {
  it('opens /share once for each shared text, with its address apart, and consumes the intent', async () => {
    const platform = fakeIntents({ text: 'Read this https://example.org/a now', webUrl: null });
    const router = openGate(platform.source);
    await waitFor(() =>
      expect(screen.getByTestId('where').textContent).toBe(
        '/share?text=Read+this+now&url=https%3A%2F%2Fexample.org%2Fa',
      ),
    );
    expect(platform.source.clear).toHaveBeenCalledTimes(1);

    // The same text again is not opened twice; another one is.
    await act(() => router.navigate('/'));
    platform.share({ text: 'Read this https://example.org/a now', webUrl: null });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.getByTestId('where').textContent).toBe('/');
    platform.share({ text: '"Bonjour"', webUrl: null });
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe('/share?text=Bonjour'));
  });

  it('never fires on the desktop, which has no share intent', async () => {
    const read = vi.spyOn(desktopShareIntents, 'read');
    openGate(desktopShareIntents);
    await waitFor(() => expect(read).toHaveBeenCalled());
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.getByTestId('where').textContent).toBe('/');
    read.mockRestore();
  });
});

describe('ShareDialog on its own', () => {
  it('is registered as a root component by the root layout', async () => {
    await import('../../routes/_layout');
    expect(rootComponent('ShareDialog')).toBeDefined();
  });

  const renderDialog = (onClose: () => void) =>
    render(
      <I18nextProvider i18n={i18n}>
        <ShareDialog sharedText={'"Das Haus ist alt." https://example.de/haus'} onClose={onClose} />
      </I18nextProvider>,
    );

  it('asks a learner who is signed out to sign in, and closes from the button or the scrim', async () => {
    fakeService({});
    const onClose = vi.fn();
    renderDialog(onClose);
    expect(await screen.findByText(/log in first to look up and save words/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.click(screen.getByTestId('share-scrim'));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('shows the shared text in the analyzer for a signed-in learner', async () => {
    storeSessionTokens();
    fakeService({
      'GET /v1/preferences': () => ({ status: 200, body: { data: { nativeLanguage: 'en' } } }),
    });
    renderDialog(() => {});
    await screen.findByTestId('token-picker');
    const words = screen.getAllByRole('button').map((button) => button.textContent);
    expect(words).toEqual(expect.arrayContaining(['Das', 'Haus', 'ist', 'alt']));
    expect(screen.queryByText(/example\.de/)).toBeNull();
    expect(screen.queryByText(/log in first/)).toBeNull();
  });
});
