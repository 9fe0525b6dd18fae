import { matchRoutes } from 'react-router';
import { describe, expect, it } from 'vitest';
import { decideProtectedView, type ProtectedInputs } from './protected-view';
import { routes } from './route-table';
import { resolveTabBarMargin, resolveTabBarRect, resolveTabItemRect } from './tab-metrics';
import { resolveInitial } from './user-initial';

describe('tab-bar metrics', () => {
  it.each([
    { width: 1200, margin: 360 },
    { width: 400, margin: 10.4 },
    { width: 699, margin: 109.5 },
    { width: 480, margin: 12.48 },
  ])('a $width px window has a margin of $margin', ({ width, margin }) => {
    expect(resolveTabBarMargin(width)).toBeCloseTo(margin, 6);
  });

  it('places the bar and its items above the bottom gap and inset', () => {
    expect(resolveTabBarRect(400, 800, 0)).toEqual({ x: 10.4, y: 729, width: 379.2, height: 56 });
    expect(resolveTabBarRect(400, 800, 34).y).toBe(695);
    const item = resolveTabItemRect(400, 800, 0, 2);
    expect(item.x).toBeCloseTo(171.1808, 6);
    expect(item.y).toBe(729);
    expect(item.width).toBeCloseTo(57.6384, 6);
    expect(item.height).toBe(56);
    expect(resolveTabItemRect(1200, 800, 0, 0).x).toBeCloseTo(360 + 0.12 * 96, 6);
  });
});

describe('signed-in area', () => {
  const settled: ProtectedInputs = {
    sessionLoading: false,
    signedIn: true,
    preferencesFirstLoad: false,
    preferences: { onboardingCompletedAt: '2026-01-01T00:00:00Z' },
  };
  it.each([
    {
      case: 'session loading',
      inputs: { ...settled, sessionLoading: true, signedIn: false },
      view: { kind: 'nothing' },
    },
    { case: 'signed out', inputs: { ...settled, signedIn: false }, view: { kind: 'redirect', to: '/login' } },
    {
      case: 'preferences loading for the first time',
      inputs: { ...settled, preferencesFirstLoad: true, preferences: undefined },
      view: { kind: 'nothing' },
    },
    {
      case: 'onboarding not finished',
      inputs: { ...settled, preferences: { onboardingCompletedAt: null } },
      view: { kind: 'redirect', to: '/onboarding' },
    },
    {
      case: 'onboarding never started',
      inputs: { ...settled, preferences: {} },
      view: { kind: 'redirect', to: '/onboarding' },
    },
    { case: 'preferences failed to load', inputs: { ...settled, preferences: undefined }, view: { kind: 'tabs' } },
    { case: 'onboarded learner', inputs: settled, view: { kind: 'tabs' } },
  ])('$case', ({ inputs, view }) => {
    expect(decideProtectedView(inputs)).toEqual(view);
  });
});

describe('route table', () => {
  const routeAt = (address: string) => matchRoutes(routes, address)?.at(-1)?.route.id;
  it.each([
    ['/', '(protected)/index'],
    ['/statistics', '(protected)/statistics'],
    ['/vocabularys', '(protected)/vocabularys'],
    ['/practices', '(protected)/practices'],
    ['/profile', '(protected)/profile'],
    ['/login', '(public)/login'],
    ['/register', '(public)/register'],
    ['/callback', 'callback'],
    ['/onboarding', 'onboarding'],
    ['/capture', 'capture'],
    ['/share', 'share'],
    ['/vocabulary/42', 'vocabulary/[id]'],
    ['/phrase/p-1', 'phrase/[id]'],
    ['/dialogue/d-1', 'dialogue/[id]'],
    ['/practice/s-1', 'practice/[id]'],
    ['/practice/mistakes', 'practice/mistakes'],
    ['/practice/quick', 'practice/quick'],
    ['/pair/AB12CD', 'pair/[code]'],
    ['/pair/scan', 'pair/scan'],
  ])('%s opens %s', (address, id) => {
    expect(routeAt(address)).toBe(id);
  });

  it('groups screens under their group layouts, which add nothing to the address', () => {
    const ids = (address: string) => matchRoutes(routes, address)?.map((match) => match.route.id);
    expect(ids('/statistics')).toEqual(['_layout', '(protected)/_layout', '(protected)/statistics']);
    expect(ids('/login')).toEqual(['_layout', '(public)/_layout', '(public)/login']);
    expect(ids('/vocabulary/7')).toEqual(['_layout', 'vocabulary/[id]']);
  });

  // Loads the code of every screen: slow on a busy machine, and slower as screens are added.
  it('loads every screen from its route file', { timeout: 30_000 }, async () => {
    const lazyRoutes = (list: typeof routes): typeof routes =>
      list.flatMap((route) => [route, ...lazyRoutes(route.children ?? [])]).filter((route) => route.lazy);
    for (const route of lazyRoutes(routes)) {
      const loaded = await (route.lazy as () => Promise<{ Component: unknown }>)();
      expect(typeof loaded.Component, route.id).toBe('function');
    }
  });
});

describe('learner initial', () => {
  it.each([
    { user: { name: 'ada' }, locale: 'en', initial: 'A' },
    { user: { name: '  zoe ' }, locale: 'en', initial: 'Z' },
    { user: { email: 'irmak@example.test' }, locale: 'tr', initial: 'İ' },
    { user: { name: '', email: 'bo@x.test' }, locale: 'en', initial: 'B' },
    { user: { name: '   ' }, locale: 'en', initial: '?' },
    { user: {}, locale: 'en', initial: '?' },
    { user: null, locale: 'en', initial: '?' },
  ])('$user in $locale -> $initial', ({ user, locale, initial }) => {
    expect(resolveInitial(user, locale)).toBe(initial);
  });
});
