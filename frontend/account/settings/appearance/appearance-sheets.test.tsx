import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { useThemeSync } from '../../../foundation/global-hooks/use-theme-sync';
import { init } from '../../../foundation/i18n/runtime';
import { accountKeys } from '../../../foundation/resources/account/account-keys';
import { signIn } from '../../../foundation/resources/words/words-test-kit';
import { usePendingThemeStore } from '../../../foundation/theme/pending-theme';
import { THEME_DEFAULTS, useThemeStore } from '../../../foundation/theme/theme-store';
import { preferenceService, renderSheet } from '../settings-test-kit';
import { flipLookupSection, LookupSettingsSheet } from './lookup-settings-sheet';
import { ThemeSheet } from './theme-sheet';

beforeAll(() => init());
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  signIn(null);
  useThemeStore.setState(THEME_DEFAULTS);
  usePendingThemeStore.getState().clear();
});

function ThemeSync() {
  useThemeSync();
  return null;
}

describe('ThemeSheet', () => {
  it('applies a choice at once and stores it on the service', async () => {
    const service = preferenceService({ themeMode: 'dark', colorPalette: 'americana', brandMark: 'ink' });
    renderSheet(<ThemeSheet />);
    fireEvent.click(screen.getByRole('button', { name: /Light/ }));
    fireEvent.click(screen.getByRole('button', { name: /Roast/ }));
    fireEvent.click(screen.getByRole('button', { name: /Dusk/ }));
    expect(useThemeStore.getState()).toMatchObject({
      mode: 'light',
      palette: 'roast',
      brandMark: 'split-crimson-indigo',
    });
    await waitFor(() => expect(service.patches()).toHaveLength(3));
    expect(service.patches()).toEqual([
      { themeMode: 'light' },
      { colorPalette: 'roast' },
      { brandMark: 'split-crimson-indigo' },
    ]);
    await waitFor(() => expect(usePendingThemeStore.getState().pending).toEqual({}));
    expect(screen.queryByText(/Couldn't save your theme/)).toBeNull();
  });

  it('shows americana as the current palette when the stored key has no palette', () => {
    useThemeStore.setState({ palette: 'neon' });
    preferenceService({});
    renderSheet(<ThemeSheet />);
    expect(screen.getByTestId('current-palette').textContent).toContain('Americana');
  });

  it('keeps a theme the service failed to store, and sends it again when the service answers', async () => {
    signIn('ada');
    let serviceUp = false;
    const service = preferenceService(
      { themeMode: 'dark', colorPalette: 'americana', brandMark: 'ink' },
      { patch: () => serviceUp },
    );
    const { queryClient } = renderSheet(
      <>
        <ThemeSync />
        <ThemeSheet />
      </>,
    );
    await waitFor(() => expect(service.linesOf('GET /v1/preferences')).toHaveLength(1));
    fireEvent.click(screen.getByRole('button', { name: /Roast/ }));
    await screen.findByText("Couldn't save your theme. It's applied here, and we'll retry.");
    expect(useThemeStore.getState().palette).toBe('roast');

    // The next fetch still holds the old palette: it must not undo the learner's choice.
    serviceUp = true;
    await act(() => queryClient.invalidateQueries({ queryKey: accountKeys.preferences }));
    expect(useThemeStore.getState().palette).toBe('roast');
    await waitFor(() => expect(service.stored.colorPalette).toBe('roast'));
    expect(service.patches()).toEqual([{ colorPalette: 'roast' }, { colorPalette: 'roast' }]);
    await waitFor(() => expect(usePendingThemeStore.getState().pending).toEqual({}));
    expect(useThemeStore.getState().palette).toBe('roast');
  });

  it('adopts a palette chosen on another device once nothing is pending', async () => {
    signIn('ada');
    preferenceService({ themeMode: 'dark', colorPalette: 'garnet', brandMark: 'sage' });
    renderSheet(<ThemeSync />);
    await waitFor(() =>
      expect(useThemeStore.getState()).toMatchObject({ palette: 'garnet', brandMark: 'sage' }),
    );
  });
});

describe('LookupSettingsSheet', () => {
  it.each([
    [['translation'], 'translation', ['translation']],
    [['translation'], 'examples', ['translation', 'examples']],
    [['examples'], 'definition', ['definition', 'examples']],
    [['definition', 'formality'], 'definition', ['formality']],
  ] as const)('%j flipping %s gives %j', (enabled, section, next) => {
    expect(flipLookupSection(enabled, section)).toEqual(next);
  });

  it('locks the last section on; turning another on unlocks it; sends in canonical order', async () => {
    const service = preferenceService({ lookupSections: ['translation'], lookupGlass: 'clear' });
    renderSheet(<LookupSettingsSheet />);
    const translation = screen.getByRole('switch', { name: 'Translation' });
    await waitFor(() => expect(translation.hasAttribute('disabled')).toBe(true));
    expect(translation.getAttribute('aria-description')).toBe('At least one section has to stay on.');
    fireEvent.click(screen.getByRole('switch', { name: 'Examples' }));
    expect(translation.hasAttribute('disabled')).toBe(false);
    fireEvent.click(screen.getByRole('switch', { name: 'Definition' }));
    expect(screen.getByRole('button', { name: /CLEAR/ }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: /VIBRANT/ }));
    await waitFor(() => expect(service.patches()).toHaveLength(3));
    expect(service.patches()).toEqual([
      { lookupSections: ['translation', 'examples'] },
      { lookupSections: ['definition', 'translation', 'examples'] },
      { lookupGlass: 'vibrant' },
    ]);
  });

  it('in the light scheme shows solid chosen, whatever is stored, and sends nothing', async () => {
    const service = preferenceService({ lookupSections: ['definition'], lookupGlass: 'frosted' });
    renderSheet(<LookupSettingsSheet />, { scheme: 'light' });
    await waitFor(() => expect(service.linesOf('GET /v1/preferences')).toHaveLength(1));
    screen.getByText(/The light theme is solid only/);
    expect(screen.getByRole('button', { name: /SOLID/ }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: /VIBRANT/ }));
    expect(screen.getByRole('button', { name: /VIBRANT/ }).hasAttribute('disabled')).toBe(true);
    expect(service.patches()).toEqual([]);
  });
});
