import { readdirSync } from 'node:fs';
// The node URL class, since the page's own does not take file addresses.
import { fileURLToPath, URL as FileURL } from 'node:url';
import { matchRoutes, type RouteObject } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge } from '../../bridge/fake-host-bridge';
import { buildWordRoute, routeTo } from './addresses';
import { decideProtectedView, type ProtectedInputs } from './protected-view';
import { routesFromFiles, type RouteModule } from './route-files';
import { capturePanelRoutes, interfaceRoutes, routes } from './route-table';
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
    {
      case: 'preferences failed to load',
      inputs: { ...settled, preferences: undefined },
      view: { kind: 'tabs' },
    },
    { case: 'onboarded learner', inputs: settled, view: { kind: 'tabs' } },
  ])('$case', ({ inputs, view }) => {
    expect(decideProtectedView(inputs)).toEqual(view);
  });
});

describe('route table', () => {
  const routeAt = (table: RouteObject[], address: string) => matchRoutes(table, address)?.at(-1)?.route.id;
  const idsAt = (table: RouteObject[], address: string) =>
    matchRoutes(table, address)?.map((match) => match.route.id);
  const allRoutes = (list: RouteObject[]): RouteObject[] =>
    list.flatMap((route) => [route, ...allRoutes(route.children ?? [])]);

  // Every screen, reached through the address builder: the address it gives and the route file
  // that address opens.
  const screens: [address: string, expected: string, id: string][] = [
    [routeTo.home(), '/', '(protected)/index'],
    [routeTo.statistics(), '/statistics', '(protected)/statistics'],
    [routeTo.wordBank(), '/vocabularys', '(protected)/vocabularys'],
    [routeTo.practices(), '/practices', '(protected)/practices'],
    [routeTo.profile(), '/profile', '(protected)/profile'],
    [routeTo.login(), '/login', '(public)/login'],
    [routeTo.register(), '/register', '(public)/register'],
    [routeTo.callback(), '/callback', 'callback'],
    [routeTo.onboarding(), '/onboarding', 'onboarding'],
    [routeTo.capture(), '/capture', 'capture'],
    [routeTo.share(), '/share', 'share'],
    [routeTo.word(42), '/vocabulary/42', 'vocabulary/[id]'],
    [routeTo.phrase('p-1'), '/phrase/p-1', 'phrase/[id]'],
    [routeTo.dialogue('d-1'), '/dialogue/d-1', 'dialogue/[id]'],
    [routeTo.practiceSession('s-1'), '/practice/s-1', 'practice/[id]'],
    [routeTo.practiceMistakes(), '/practice/mistakes', 'practice/mistakes'],
    [routeTo.quickPractice(), '/practice/quick', 'practice/quick'],
    [routeTo.pair('AB12CD'), '/pair/AB12CD', 'pair/[code]'],
    [routeTo.pairScan(), '/pair/scan', 'pair/scan'],
  ];

  it.each(screens)('%s is %s and opens %s', (address, expected, id) => {
    expect(address).toBe(expected);
    expect(routeAt(routes, address)).toBe(id);
  });

  it('has an address for every screen', () => {
    const reached = new Set(screens.map(([, , id]) => id));
    const unreached = allRoutes(routes)
      .flatMap((route) => (route.id && route.lazy && !route.id.endsWith('_layout') ? [route.id] : []))
      .filter((id) => !reached.has(id));
    expect(unreached).toEqual([]);
  });

  it('groups screens under their group layouts, which add nothing to the address', () => {
    expect(idsAt(routes, '/statistics')).toEqual([
      '_layout',
      '(protected)/_layout',
      '(protected)/statistics',
    ]);
    expect(idsAt(routes, '/login')).toEqual(['_layout', '(public)/_layout', '(public)/login']);
    expect(idsAt(routes, '/vocabulary/7')).toEqual(['_layout', 'vocabulary/[id]']);
    expect(matchRoutes(routes, '/vocabulary/7')?.at(-1)?.params).toEqual({ id: '7' });
  });

  it('has one route for each route file, and no other', () => {
    const folder = fileURLToPath(new FileURL('../../routes/', import.meta.url));
    const files = readdirSync(folder, { recursive: true, encoding: 'utf8' })
      .filter((file) => file.endsWith('.tsx') && !file.endsWith('.test.tsx'))
      .map((file) => file.replace(/\\/g, '/').replace(/\.tsx$/, ''));
    const ids = allRoutes(routes).flatMap((route) => (route.id ? [route.id] : []));
    expect(ids.sort()).toEqual(files.sort());
  });

  it('takes in a new route file without any table naming it', () => {
    // The fixture folder holds route files that no table lists; lesson/[lessonId] is one
    // that the real routes do not have.
    const fixture = [
      {
        id: '_layout',
        path: '/',
        children: routesFromFiles(
          import.meta.glob<RouteModule>('./route-fixture/**/*.tsx'),
          './route-fixture/',
        ),
      },
    ];
    expect(routeAt(routes, '/lesson/12')).toBeUndefined();
    expect(idsAt(fixture, '/lesson/12')).toEqual(['_layout', 'lesson/[lessonId]']);
    expect(matchRoutes(fixture, '/lesson/12')?.at(-1)?.params).toEqual({ lessonId: '12' });
    expect(idsAt(fixture, '/')).toEqual(['_layout', '(signed-in)/_layout', '(signed-in)/index']);
    expect(idsAt(fixture, '/lessons')).toEqual(['_layout', '(signed-in)/_layout', '(signed-in)/lessons']);
    // A folder's index is the folder's own address, with or without a layout of its own.
    expect(idsAt(fixture, '/notes')).toEqual(['_layout', 'notes/index']);
    expect(idsAt(fixture, '/notes/archive')).toEqual(['_layout', 'notes/archive']);
    expect(idsAt(fixture, '/settings')).toEqual(['_layout', 'settings/_layout', 'settings/index']);
    expect(idsAt(fixture, '/settings/sound')).toEqual(['_layout', 'settings/_layout', 'settings/[section]']);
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

describe("the capture panel's routes", () => {
  const idsAt = (table: RouteObject[], address: string) =>
    matchRoutes(table, address)?.map(
      (match) => match.route.id ?? (match.route.index ? 'index' : match.route.path),
    );

  it.each([
    // Until the first capture the hidden panel sits on an empty page: no screen is loaded.
    ['/', undefined],
    ['/login', undefined],
    ['/vocabulary/42', undefined],
    ['/share', undefined],
    ['/capture', 'capture'],
  ])('%s in the panel loads %s', (address, screen) => {
    const matched = matchRoutes(capturePanelRoutes, address) ?? [];
    expect(matched[0]?.route.id).toBe('_layout');
    const lazy = matched.filter((match) => match.route.lazy).map((match) => match.route.id);
    expect(lazy).toEqual(screen ? [screen] : []);
    expect(matched.at(-1)?.route.element ?? null).toBeNull();
  });

  it('is the table of the page that runs in the panel window, and only there', async () => {
    expect(routes).toBe(interfaceRoutes);
    expect(idsAt(routes, '/')).toEqual(['_layout', '(protected)/_layout', '(protected)/index']);
    for (const [label, table] of [
      ['capture', capturePanelRoutes],
      ['main', interfaceRoutes],
    ] as const) {
      const bridge = installFakeHostBridge({ label });
      vi.resetModules();
      const fresh = await import('./route-table');
      expect(fresh.routes === fresh.capturePanelRoutes, label).toBe(table === capturePanelRoutes);
      bridge.remove();
    }
  });
});

describe('addresses with parameters', () => {
  const openedBy = (address: string) => {
    const url = new URL(address, 'http://korvel.test');
    const opened = matchRoutes(interfaceRoutes, url.pathname)?.at(-1);
    return {
      route: opened?.route.id,
      params: opened?.params,
      query: Object.fromEntries(url.searchParams),
    };
  };

  it.each([
    {
      case: 'a word bank filter',
      address: routeTo.wordBank({ context: 'work & travel', cefrLevel: 'b1' }),
      route: '(protected)/vocabularys',
      query: { context: 'work & travel', cefrLevel: 'b1' },
    },
    {
      case: 'a source without a title',
      address: routeTo.wordBank({ sourcePlatform: 'youtube', sourceTitle: undefined }),
      route: '(protected)/vocabularys',
      query: { sourcePlatform: 'youtube' },
    },
    {
      case: 'a capture with its source',
      address: routeTo.capture({ text: 'a+b = c?', sourceUrl: 'https://example.org/a?b=1#c' }),
      route: 'capture',
      query: { text: 'a+b = c?', sourceUrl: 'https://example.org/a?b=1#c' },
    },
    {
      case: 'a share without an address',
      address: routeTo.share({ text: 'Bonjour', url: undefined }),
      route: 'share',
      query: { text: 'Bonjour' },
    },
    {
      case: 'mistakes under a title',
      address: routeTo.practiceMistakes({ title: 'Cloze Mistakes 100%' }),
      route: 'practice/mistakes',
      query: { title: 'Cloze Mistakes 100%' },
    },
    {
      case: 'a profile sheet',
      address: routeTo.profile({ sheet: 'capture' }),
      route: '(protected)/profile',
      query: { sheet: 'capture' },
    },
  ])('$case reaches its screen with its values intact', ({ address, route, query }) => {
    expect(openedBy(address)).toMatchObject({ route, query });
  });

  it.each([
    ['a session id with a slash', routeTo.practiceSession('a/b'), 'practice/[id]', { id: 'a/b' }],
    ['a pairing code with a space', routeTo.pair('AB 12'), 'pair/[code]', { code: 'AB 12' }],
    ['a word id with a question mark', routeTo.word('7?x'), 'vocabulary/[id]', { id: '7?x' }],
  ])('%s stays one path parameter', (_, address, route, params) => {
    const opened = openedBy(address);
    expect(opened.route).toBe(route);
    expect(opened.params).toMatchObject(params);
  });

  // In the wide layout a word opens beside the word bank's list; the signed-in group's folder is
  // no part of the address, so an address naming it would fall through to the start screen.
  it.each([
    {
      inList: false,
      ids: { vocabularyId: 42 },
      address: '/vocabulary/42?by=vocabulary',
      route: 'vocabulary/[id]',
    },
    { inList: false, ids: { attachmentId: 7 }, address: '/vocabulary/7', route: 'vocabulary/[id]' },
    {
      inList: false,
      ids: { vocabularyId: '', attachmentId: 7 },
      address: '/vocabulary/7',
      route: 'vocabulary/[id]',
    },
    {
      inList: true,
      ids: { attachmentId: 7 },
      address: '/vocabularys?wordId=7',
      route: '(protected)/vocabularys',
    },
    {
      inList: true,
      ids: { vocabularyId: 'v1', attachmentId: 7 },
      address: '/vocabularys?vocabularyId=v1',
      route: '(protected)/vocabularys',
    },
  ])('a word (in list: $inList, $ids) opens $address', ({ inList, ids, address, route }) => {
    expect(buildWordRoute(inList, ids)).toBe(address);
    expect(openedBy(address).route).toBe(route);
  });
});
