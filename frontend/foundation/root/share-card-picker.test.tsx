import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { init } from '../i18n/runtime';
import { ThemeProvider } from '../theme/theme-provider';
import { ShareCardPicker } from './share-card-picker';
import { pickShareCardVariant, useShareCardPickerStore } from './share-card-picker-store';

beforeAll(() => init());
afterEach(() => cleanup());

describe('share-card picker sheet', () => {
  it('registers while mounted, offers one tile per variant and answers with the tile pressed', async () => {
    const view = render(
      <ThemeProvider>
        <ShareCardPicker />
      </ThemeProvider>,
    );
    expect(useShareCardPickerStore.getState().hostCount).toBe(1);

    let picked: Promise<string | null> = Promise.resolve(null);
    act(() => {
      picked = pickShareCardVariant({
        variants: ['V1', 'V2', 'V3'],
        current: 'V2',
        previewBaseUrl: '/preview',
      });
    });
    const current = await screen.findByRole('button', { name: 'Poster' });
    expect(current.getAttribute('aria-pressed')).toBe('true');
    expect(screen.getAllByText('This is what people will see when you post the link.')).toHaveLength(1);
    act(() => screen.getByRole('button', { name: 'Three bands' }).click());
    await expect(picked).resolves.toBe('V3');

    view.unmount();
    expect(useShareCardPickerStore.getState().hostCount).toBe(0);
  });
});
