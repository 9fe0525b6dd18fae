import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCompleteTourMutation } from '../resources/account/onboarding';
import {
  usePreferences,
  useUpdatePreferenceMutation,
  type Preferences,
} from '../resources/account/preferences';
import {
  stepCopy,
  stepKey,
  useHelpGuideSessionStore,
  type TourStep,
} from '../design-system/help-guide-tours';
import { measureSpotlightTarget, SpotlightTour, type Rect } from '../design-system/spotlight-tour';

// Whether a screen's tour shows, the rectangles of its targets, and how it ends.

/** Targets smaller than this are hidden or collapsed and are not spotlighted. */
const MIN_TARGET_SIZE = 8;
const SECOND_MEASURE_MS = 400;
const SCROLL_SETTLE_MS = 420;
const UPPER_BAND_SHARE = 0.22;
const LOWER_RESERVE = 420;

/** Whether a tour shows, from the learner's preferences and this window's skipped tours. */
export function isTourVisible(
  code: string,
  preferences: Pick<Preferences, 'onboardingCompletedAt' | 'helpGuideEnabled' | 'completedTours'> | undefined,
  skipped: readonly string[],
  dismissed: boolean,
): boolean {
  if (dismissed || !preferences || skipped.includes(code)) return false;
  return (
    Boolean(preferences.onboardingCompletedAt) &&
    preferences.helpGuideEnabled !== false &&
    !(preferences.completedTours ?? []).includes(code)
  );
}

/** How far to scroll so that a target sits between the upper band and the lower limit; 0 when it does. */
export function revealScrollDelta(rect: Rect, windowHeight: number): number {
  const band = UPPER_BAND_SHARE * windowHeight;
  const limit = windowHeight - LOWER_RESERVE;
  if (rect.y < band) return rect.y - band;
  if (rect.y + rect.height > limit) return rect.y + rect.height - limit;
  return 0;
}

const sameRect = (a: Rect | undefined, b: Rect) =>
  a !== undefined && a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

export interface HelpGuide {
  isVisible: boolean;
  rects: Record<string, Rect>;
  register: (key: string) => (element: Element | null) => void;
  measure: (key: string) => () => void;
  setRect: (key: string, rect: Rect) => void;
  remeasure: () => void;
  scrollProps: { ref: (element: HTMLElement | null) => void; onScroll: () => void };
  revealStep: (key: string) => void;
  finish: () => void;
  skipForSession: () => void;
  disableGuide: () => void;
}

/** The tour of one screen: visibility, target rectangles, and its three endings. */
export function useHelpGuide(code: string): HelpGuide {
  const { data: preferences } = usePreferences();
  const skipped = useHelpGuideSessionStore((state) => state.skipped);
  const skipInStore = useHelpGuideSessionStore((state) => state.skipForSession);
  const [dismissed, setDismissed] = useState(false);
  const isVisible = isTourVisible(code, preferences, skipped, dismissed);
  const completeTour = useCompleteTourMutation();
  const updatePreferences = useUpdatePreferenceMutation();

  const [rects, setRects] = useState<Record<string, Rect>>({});
  const targets = useRef(new Map<string, Element>());
  const scroller = useRef<HTMLElement | null>(null);
  const visibleRef = useRef(isVisible);
  useLayoutEffect(() => {
    visibleRef.current = isVisible;
  }, [isVisible]);

  const setRect = useCallback((key: string, rect: Rect) => {
    setRects((current) => (sameRect(current[key], rect) ? current : { ...current, [key]: rect }));
  }, []);
  const measureOne = useCallback(
    (key: string) => {
      if (!visibleRef.current) return;
      measureSpotlightTarget(targets.current.get(key), (rect) => {
        if (rect.width >= MIN_TARGET_SIZE && rect.height >= MIN_TARGET_SIZE) setRect(key, rect);
      });
    },
    [setRect],
  );
  const remeasure = useCallback(() => {
    for (const key of targets.current.keys()) measureOne(key);
  }, [measureOne]);

  const register = useCallback(
    (key: string) => (element: Element | null) => {
      if (element) targets.current.set(key, element);
      else targets.current.delete(key);
    },
    [],
  );
  const measure = useCallback((key: string) => () => measureOne(key), [measureOne]);

  // Once visible: measure when the page has settled, again a little later, and on every resize.
  useEffect(() => {
    if (!isVisible) return;
    const first = setTimeout(remeasure, 0);
    const second = setTimeout(remeasure, SECOND_MEASURE_MS);
    window.addEventListener('resize', remeasure);
    return () => {
      clearTimeout(first);
      clearTimeout(second);
      window.removeEventListener('resize', remeasure);
    };
  }, [isVisible, remeasure]);

  const revealStep = useCallback(
    (key: string) => {
      const rect = rects[key];
      const view = scroller.current;
      if (!rect || !targets.current.has(key) || !view) {
        remeasure();
        return;
      }
      const delta = revealScrollDelta(rect, window.innerHeight);
      if (delta === 0) {
        remeasure();
        return;
      }
      view.scrollTo({ top: Math.max(view.scrollTop + delta, 0), behavior: 'smooth' });
      setTimeout(remeasure, SCROLL_SETTLE_MS);
    },
    [rects, remeasure],
  );

  const scrollProps = useMemo(
    () => ({
      ref: (element: HTMLElement | null) => {
        scroller.current = element;
      },
      // Targets move with the page; follow them at most once per frame.
      onScroll: () => {
        if (visibleRef.current) requestAnimationFrame(remeasure);
      },
    }),
    [remeasure],
  );

  return {
    isVisible,
    rects,
    register,
    measure,
    setRect,
    remeasure,
    scrollProps,
    revealStep,
    finish: () => {
      setDismissed(true);
      completeTour.mutate(code);
    },
    skipForSession: () => {
      setDismissed(true);
      skipInStore(code);
    },
    disableGuide: () => {
      setDismissed(true);
      updatePreferences.mutate({ helpGuideEnabled: false });
    },
  };
}

export interface HelpGuideTourProps {
  guide: HelpGuide;
  /** The text prefix of the tour in the onboarding texts. */
  tour: string;
  steps: readonly TourStep[];
}

/** A screen's tour on the spotlight overlay, with its texts. */
export function HelpGuideTour({ guide, tour, steps }: HelpGuideTourProps) {
  const { t } = useTranslation('onboarding');
  const spotlightSteps = steps.map((step) => {
    const key = stepKey(step);
    const copy = stepCopy(step);
    return {
      key,
      title: t(`${tour}.${copy}.title` as never),
      body: t(`${tour}.${copy}.body` as never),
      rect: guide.rects[key],
    };
  });
  return (
    <SpotlightTour
      visible={guide.isVisible}
      steps={spotlightSteps}
      onFinish={guide.finish}
      onSkipAll={guide.skipForSession}
      onNeverShowAgain={guide.disableGuide}
      onStepShown={guide.revealStep}
      skipAllLabel={t('tour.skipAll')}
      neverLabel={t('tour.never')}
    />
  );
}
