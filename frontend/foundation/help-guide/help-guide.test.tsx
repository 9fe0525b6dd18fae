import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isTourVisible, revealScrollDelta } from './help-guide';
import {
  HOME_TOUR_STEPS,
  stepCopy,
  stepKey,
  useHelpGuideSessionStore,
} from '../design-system/help-guide-tours';
import {
  placeSpotlightCard,
  spotlightHole,
  SpotlightTour,
  type SpotlightStep,
} from '../design-system/spotlight-tour';

afterEach(cleanup);

const done = { onboardingCompletedAt: '2026-01-02T03:04:05Z', helpGuideEnabled: true, completedTours: [] };

describe('tour visibility', () => {
  it.each([
    { name: 'onboarding finished', prefs: done, skipped: [], dismissed: false, visible: true },
    {
      name: 'onboarding not finished',
      prefs: { ...done, onboardingCompletedAt: null },
      skipped: [],
      dismissed: false,
      visible: false,
    },
    {
      name: 'guide switched off',
      prefs: { ...done, helpGuideEnabled: false },
      skipped: [],
      dismissed: false,
      visible: false,
    },
    {
      name: 'guide setting absent',
      prefs: { onboardingCompletedAt: done.onboardingCompletedAt },
      skipped: [],
      dismissed: false,
      visible: true,
    },
    {
      name: 'tour completed',
      prefs: { ...done, completedTours: ['home-v4'] },
      skipped: [],
      dismissed: false,
      visible: false,
    },
    {
      name: 'tour skipped in this window',
      prefs: done,
      skipped: ['home-v4'],
      dismissed: false,
      visible: false,
    },
    {
      name: 'another tour skipped',
      prefs: done,
      skipped: ['vocabulary-v4'],
      dismissed: false,
      visible: true,
    },
    { name: 'dismissed on this screen', prefs: done, skipped: [], dismissed: true, visible: false },
    { name: 'preferences not loaded', prefs: undefined, skipped: [], dismissed: false, visible: false },
  ])('$name', ({ prefs, skipped, dismissed, visible }) => {
    expect(isTourVisible('home-v4', prefs, skipped, dismissed)).toBe(visible);
  });

  it('keeps each skipped code once', () => {
    const store = useHelpGuideSessionStore.getState();
    store.skipForSession('home-v4');
    store.skipForSession('home-v4');
    expect(useHelpGuideSessionStore.getState().skipped).toEqual(['home-v4']);
    store.clearSkipped();
    expect(useHelpGuideSessionStore.getState().skipped).toEqual([]);
  });

  it('lists the home steps in order, tab steps first, with their text keys', () => {
    const steps = [...HOME_TOUR_STEPS.slice(0, 8), { key: 'context', copy: 'contextEmpty' }];
    expect(steps.map(stepKey)).toEqual([
      'menuStatistics',
      'menuVocabulary',
      'menuHome',
      'menuPractices',
      'menuProfile',
      'overview',
      'capture',
      'stats',
      'context',
    ]);
    expect(stepCopy(steps[8]!)).toBe('contextEmpty');
  });
});

describe('spotlight placement', () => {
  const window800 = { overlayWidth: 1000, overlayHeight: 800, cardHeight: 150 };
  it.each([
    { name: 'room below', rect: { x: 100, y: 100, width: 200, height: 40 }, top: 96 + 48 + 14, left: 12 },
    {
      name: 'a target at the bottom: above it',
      rect: { x: 400, y: 700, width: 200, height: 40 },
      top: 696 - 14 - 150,
      left: 280,
    },
    {
      name: 'a target at the top right',
      rect: { x: 960, y: 0, width: 30, height: 20 },
      top: -4 + 28 + 14,
      left: 1000 - 440 - 12,
    },
  ])('$name', ({ rect, top, left }) => {
    const place = placeSpotlightCard({ hole: spotlightHole(rect), ...window800 });
    expect(place).toEqual({ left, top, width: 440 });
  });

  it('keeps a card above a low hole 14 px clear of it', () => {
    const hole = spotlightHole({ x: 400, y: 500, width: 100, height: 40 });
    const place = placeSpotlightCard({ hole, overlayWidth: 1000, overlayHeight: 800, cardHeight: 150 });
    expect(place.top).toBe(hole.y - 14 - 150);
  });

  it.each([
    { rect: { x: 0, y: 50, width: 10, height: 10 }, delta: 50 - 0.22 * 1000 },
    { rect: { x: 0, y: 500, width: 10, height: 200 }, delta: 700 - 580 },
    { rect: { x: 0, y: 300, width: 10, height: 100 }, delta: 0 },
  ])('scrolls a target at $rect.y by $delta', ({ rect, delta }) => {
    expect(revealScrollDelta(rect, 1000)).toBeCloseTo(delta, 6);
  });
});

describe('spotlight overlay', () => {
  const step = (key: string, y?: number): SpotlightStep => ({
    key,
    title: `${key} title`,
    body: `${key} body`,
    rect: y === undefined ? undefined : { x: 10, y, width: 100, height: 30 },
  });
  const props = {
    onFinish: vi.fn(),
    onSkipAll: vi.fn(),
    onNeverShowAgain: vi.fn(),
    skipAllLabel: 'Skip all',
    neverLabel: 'Never',
  };

  it('stays on its step by key when an earlier step gets its target later', () => {
    const shown = vi.fn();
    const { rerender } = render(
      <SpotlightTour
        visible
        steps={[step('a'), step('b', 100), step('c', 200)]}
        onStepShown={shown}
        {...props}
      />,
    );
    expect(screen.getByRole('dialog', { name: 'b title' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(screen.getByRole('dialog', { name: 'c title' })).toBeTruthy();
    // "a" is measured now: the list grows in front of the current step.
    rerender(
      <SpotlightTour
        visible
        steps={[step('a', 50), step('b', 100), step('c', 200)]}
        onStepShown={shown}
        {...props}
      />,
    );
    expect(screen.getByRole('dialog', { name: 'c title' })).toBeTruthy();
    expect(shown.mock.calls.map(([key]) => key)).toEqual(['b', 'c']);
    expect(screen.getByRole('button', { name: 'Next' }).textContent).toBe('✓');
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(props.onFinish).toHaveBeenCalledOnce();
  });

  it('shows nothing while no step has a target, and does not go back before the first step', () => {
    const { rerender } = render(<SpotlightTour visible steps={[step('a')]} {...props} />);
    expect(screen.queryByRole('dialog')).toBeNull();
    rerender(<SpotlightTour visible steps={[step('a', 10), step('b', 60)]} {...props} />);
    const back = screen.getByRole('button', { name: 'Back' }) as HTMLButtonElement;
    expect(back.disabled).toBe(true);
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Skip all' })));
    expect(props.onSkipAll).toHaveBeenCalledOnce();
  });
});
