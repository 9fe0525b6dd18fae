import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, renderHook, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  fittedFontSize,
  PressableCard,
  resolveDisplayName,
  resolveInitial,
  skeletonBars,
  toGreetingCase,
  useCardPress,
  useRefreshControlProps,
} from './interaction';

afterEach(cleanup);

describe('names and greetings', () => {
  it.each([
    [{ name: 'Grace', email: 'g@x.org' }, 'Grace'],
    [{ email: 'ada@example.org' }, 'ada'],
    [{ name: '', email: 'ada@b@c' }, 'ada'],
    [{}, ''],
    [null, ''],
  ])('display name of %j is %j', (user, name) => {
    expect(resolveDisplayName(user)).toBe(name);
  });

  it.each([
    [{ name: ' ülkü' }, 'tr', 'Ü'],
    [{ name: 'istanbul' }, 'tr', 'İ'],
    [{ email: '😀fan@x' }, 'en', '😀'],
    [{}, 'en', '?'],
    [{ name: '   ' }, 'en', '?'],
  ])('initial of %j (%s) is %s', (user, locale, initial) => {
    expect(resolveInitial(user, locale)).toBe(initial);
  });

  it.each([
    ['ıŞIK', 'tr', 'Işık'],
    ['good  MORNING', 'en', 'Good  Morning'],
    [' hello', 'en', ' Hello'],
  ])('greeting case of %j (%s) is %j', (text, locale, expected) => {
    expect(toGreetingCase(text, locale)).toBe(expected);
  });
});

describe('sizes and placeholders', () => {
  it.each([
    // 0.6 em per character and a pixel to spare: 10 × 0.6 × 19 = 114 ≤ 119, 10 × 0.6 × 20 = 120 > 119.
    { width: 120, size: 24, min: 12, tracking: 0, expected: 19 },
    { width: 121, size: 24, min: 12, tracking: 0, expected: 20 },
    { width: 60, size: 24, min: 12, tracking: 0, expected: 12 },
    { width: 400, size: 24, min: 12, tracking: 0, expected: 24 },
    { width: 120, size: 24, min: 8, tracking: 3, expected: 14 },
    { width: undefined, size: 24, min: 12, tracking: 0, expected: 24 },
  ])('a 10-character text in $width px: $expected', ({ width, size, min, tracking, expected }) => {
    expect(fittedFontSize('abcdefghij', width, { size, minSize: min, tracking })).toBe(expected);
  });

  it('fits with the advance the font really has, so a name that fits is not cut', () => {
    // A face whose glyphs the engine rounds up to whole pixels: 23 px gives 14 px a glyph.
    const rounded = (text: string, size: number) => Array.from(text).length * Math.ceil(0.6 * size);
    const name = 'ude66725 Tester';
    const size = fittedFontSize(name, 252, { size: 33, minSize: 18, tracking: 3 }, rounded);
    expect(rounded(name, size) + 15 * 3).toBeLessThanOrEqual(251);
    expect(rounded(name, size + 1) + 15 * 3).toBeGreaterThan(251);
    // Without the font's own advance the width is filled to the last pixel, which the engine cuts.
    const guessed = fittedFontSize(name, 252, { size: 33, minSize: 18, tracking: 3 });
    expect(guessed).toBe(22);
    expect(size).toBe(21);
  });

  it('draws one bar per word of a placeholder', () => {
    expect(skeletonBars('a  bb', 20)).toEqual([
      { width: 12, height: 12 },
      { width: 24, height: 12 },
    ]);
    expect(skeletonBars(' x ', 10)).toEqual([{ width: 10, height: 6 }]);
  });
});

describe('press feedback', () => {
  it('sinks a pressed card onto its shadow and taps', () => {
    const vibrate = vi.fn();
    vi.stubGlobal('navigator', { ...navigator, vibrate });
    const shadow = { boxShadow: '0 4px 0 black' };
    const { result } = renderHook(() => useCardPress());
    expect(result.current.liftStyle(shadow)).toBe(shadow);
    act(() => result.current.onPressIn());
    expect(result.current.liftStyle(shadow)).toEqual({ transform: 'translateY(4px)' });
    expect(vibrate).toHaveBeenCalledWith(40);
    act(() => result.current.onPressOut());
    expect(result.current.isPressed).toBe(false);
    vi.unstubAllGlobals();
  });

  it('does not sink a disabled card', () => {
    const onPress = vi.fn();
    render(
      <PressableCard disabled onPress={onPress} accessibilityLabel="Card">
        {(lift) => <div data-testid="face" style={lift({ color: 'red' })} />}
      </PressableCard>,
    );
    fireEvent.pointerDown(screen.getByRole('button', { name: 'Card' }));
    expect(screen.getByTestId('face').style.transform).toBe('');
  });
});

describe('refreshing', () => {
  const withClient = (client: QueryClient) =>
    function Wrapper({ children }: { children: ReactNode }) {
      return <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    };

  it('clears refreshing after a failed refetch too', async () => {
    const client = new QueryClient();
    const refetch = vi.spyOn(client, 'refetchQueries').mockRejectedValue(new Error('offline'));
    const { result } = renderHook(() => useRefreshControlProps(), { wrapper: withClient(client) });
    await act(() => result.current.onRefresh());
    expect(refetch).toHaveBeenCalledWith({ type: 'active' });
    expect(result.current.refreshing).toBe(false);
  });
});
