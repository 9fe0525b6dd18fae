import { act, cleanup, render, renderHook, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getThemeLayoutMetrics, useThemeLayout } from './layout-metrics';
import { EmptyState, SectionTitle } from './page-containers';

afterEach(cleanup);

describe('layout metrics', () => {
  it.each([
    {
      w: 360,
      h: 640,
      tablet: false,
      short: true,
      pad: 14.4,
      section: 12.8,
      height: 39.6,
      font: 14.4,
      ctlPad: 21.6,
    },
    {
      w: 699,
      h: 800,
      tablet: false,
      short: false,
      pad: 20,
      section: 16,
      height: 46,
      font: 16,
      ctlPad: 24,
    },
    {
      w: 700,
      h: 500,
      tablet: true,
      short: false,
      pad: 28,
      section: 10,
      height: 46,
      font: 16,
      ctlPad: 24,
    },
    {
      w: 1400,
      h: 900,
      tablet: true,
      short: false,
      pad: 40,
      section: 18,
      height: 46,
      font: 16,
      ctlPad: 24,
    },
    {
      w: 200,
      h: 2000,
      tablet: false,
      short: false,
      pad: 12,
      section: 20,
      height: 38,
      font: 14,
      ctlPad: 18,
    },
  ])('a $w x $h window', ({ w, h, tablet, short, pad, section, height, font, ctlPad }) => {
    const m = getThemeLayoutMetrics(w, h);
    expect([m.isTablet, m.isShortScreen]).toEqual([tablet, short]);
    const sizes = [
      m.pageHorizontalPadding,
      m.sectionTopSpacing,
      m.controlHeightMd,
      m.controlFontMd,
      m.controlHorizontalPaddingMd,
    ];
    [pad, section, height, font, ctlPad].forEach((expected, i) => expect(sizes[i]).toBeCloseTo(expected, 6));
  });

  it('follows the window when it is resized', () => {
    vi.stubGlobal('innerWidth', 360);
    vi.stubGlobal('innerHeight', 640);
    const { result } = renderHook(() => useThemeLayout());
    expect(result.current.isTablet).toBe(false);
    act(() => {
      vi.stubGlobal('innerWidth', 1024);
      window.dispatchEvent(new Event('resize'));
    });
    expect(result.current.isTablet).toBe(true);
    expect(result.current.pageHorizontalPadding).toBe(40);
    vi.unstubAllGlobals();
  });
});

describe('page containers', () => {
  it('shows the action of an empty state only with both its label and its handler', () => {
    const { rerender } = render(<EmptyState message="Nothing here" actionLabel="ADD" />);
    expect(screen.queryByRole('button')).toBeNull();
    const onPress = vi.fn();
    rerender(<EmptyState message="Nothing here" actionLabel="ADD" onPressAction={onPress} />);
    screen.getByRole('button', { name: 'ADD' }).click();
    expect(onPress).toHaveBeenCalledOnce();
  });

  it('reports an error state as an alert', () => {
    render(<EmptyState message="Failed" tone="error" />);
    expect(screen.getByRole('alert').textContent).toBe('Failed');
  });

  it('upper-cases a section title for its locale', () => {
    render(<SectionTitle title="istanbul" locale="tr" />);
    expect(screen.getByRole('heading').textContent).toBe('İSTANBUL');
  });
});
