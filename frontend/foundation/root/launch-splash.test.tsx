import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider } from '../theme/theme-provider';
import { LaunchSplash, splashWordmarkColor } from './launch-splash';
import { SPLASH_DONE_MS, SPLASH_REDUCED_MOTION_DONE_MS, SPLASH_TOTAL_MS } from './splash-timeline';
import { preferReducedMotion } from '../theme/reduced-motion-test-support';

function showSplash() {
  const onDone = vi.fn();
  const view = render(
    <ThemeProvider mode="dark" palette="americana">
      <LaunchSplash onDone={onDone} />
    </ThemeProvider>,
  );
  return { onDone, view };
}

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('launch splash', () => {
  it('runs 930 ms and reports done once, at 1,050 ms', () => {
    preferReducedMotion(false);
    expect(SPLASH_TOTAL_MS).toBe(930);
    const { onDone } = showSplash();
    advance(SPLASH_DONE_MS - 1);
    expect(onDone).not.toHaveBeenCalled();
    advance(1);
    expect(onDone).toHaveBeenCalledTimes(1);
    advance(5000);
    expect(onDone).toHaveBeenCalledTimes(1);
    expect(SPLASH_DONE_MS).toBe(1050);
  });

  it('with reduced motion reports done at 910 ms', () => {
    preferReducedMotion(true);
    const { onDone } = showSplash();
    advance(SPLASH_REDUCED_MOTION_DONE_MS - 1);
    expect(onDone).not.toHaveBeenCalled();
    advance(1);
    expect(onDone).toHaveBeenCalledTimes(1);
    expect(SPLASH_REDUCED_MOTION_DONE_MS).toBe(910);
  });

  it('ends at the first press; a second press and the timer do nothing more', () => {
    preferReducedMotion(false);
    const { onDone } = showSplash();
    advance(100);
    const splash = screen.getByRole('button', { name: 'Korvel' });
    fireEvent.click(splash);
    expect(onDone).toHaveBeenCalledTimes(1);
    fireEvent.click(splash);
    advance(2000);
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  it('stops its timer when it goes away early', () => {
    preferReducedMotion(false);
    const { onDone, view } = showSplash();
    advance(300);
    view.unmount();
    advance(2000);
    expect(onDone).not.toHaveBeenCalled();
  });
});

describe('wordmark colour', () => {
  it.each([
    // Ink mark: paper #EEE8CE is far from a dark ground.
    { paper: '#EEE8CE', die: '#1A1A1A', ground: '#1A1A1A', scheme: 'dark' as const, color: '#EEE8CE' },
    // Light scheme: the paper is close to the ground, so the darker #1A1A1A wins.
    { paper: '#EEE8CE', die: '#923430', ground: '#EEE8CE', scheme: 'light' as const, color: '#1A1A1A' },
    // A die further from the ground than the paper is taken.
    { paper: '#1A1A1A', die: '#FFFFFF', ground: '#111111', scheme: 'dark' as const, color: '#FFFFFF' },
    // A tie goes to the paper.
    { paper: '#808080', die: '#808080', ground: '#000000', scheme: 'dark' as const, color: '#808080' },
  ])('$paper / $die on $ground ($scheme) -> $color', ({ paper, die, ground, scheme, color }) => {
    expect(splashWordmarkColor(paper, die, ground, scheme)).toBe(color);
  });
});
