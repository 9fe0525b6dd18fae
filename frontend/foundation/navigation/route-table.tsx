// The routes of the interface. Each entry names its route file under frontend/routes/: a
// name in parentheses is a group that does not appear in the address, [id] and [code] are
// parameters. Every screen is loaded when first visited.
import type { ComponentType } from 'react';
import { Navigate, type RouteObject } from 'react-router';
import RootLayout from '../../routes/_layout';
import { PROTECTED_GROUP_ROUTE_ID } from './route-ids';

type RouteModule = { default: ComponentType };

/** A route whose component is the default export of its lazily loaded route file. */
function routeFile(id: string, load: () => Promise<RouteModule>, route: Omit<RouteObject, 'id' | 'lazy'> = {}) {
  return {
    ...route,
    id,
    lazy: async () => ({ Component: (await load()).default }),
  } as RouteObject;
}

export const routes: RouteObject[] = [
  {
    id: '_layout',
    path: '/',
    Component: RootLayout,
    children: [
      routeFile(PROTECTED_GROUP_ROUTE_ID, () => import('../../routes/(protected)/_layout'), {
        children: [
          routeFile('(protected)/index', () => import('../../routes/(protected)/index'), { index: true }),
          routeFile('(protected)/statistics', () => import('../../routes/(protected)/statistics'), {
            path: 'statistics',
          }),
          routeFile('(protected)/vocabularys', () => import('../../routes/(protected)/vocabularys'), {
            path: 'vocabularys',
          }),
          routeFile('(protected)/practices', () => import('../../routes/(protected)/practices'), {
            path: 'practices',
          }),
          routeFile('(protected)/profile', () => import('../../routes/(protected)/profile'), { path: 'profile' }),
        ],
      }),
      routeFile('(public)/_layout', () => import('../../routes/(public)/_layout'), {
        children: [
          routeFile('(public)/login', () => import('../../routes/(public)/login'), { path: 'login' }),
          routeFile('(public)/register', () => import('../../routes/(public)/register'), { path: 'register' }),
        ],
      }),
      routeFile('share', () => import('../../routes/share'), { path: 'share' }),
      routeFile('callback', () => import('../../routes/callback'), { path: 'callback' }),
      routeFile('capture', () => import('../../routes/capture'), { path: 'capture' }),
      routeFile('onboarding', () => import('../../routes/onboarding'), { path: 'onboarding' }),
      routeFile('vocabulary/[id]', () => import('../../routes/vocabulary/[id]'), { path: 'vocabulary/:id' }),
      routeFile('phrase/[id]', () => import('../../routes/phrase/[id]'), { path: 'phrase/:id' }),
      routeFile('dialogue/[id]', () => import('../../routes/dialogue/[id]'), { path: 'dialogue/:id' }),
      routeFile('practice/[id]', () => import('../../routes/practice/[id]'), { path: 'practice/:id' }),
      routeFile('practice/mistakes', () => import('../../routes/practice/mistakes'), { path: 'practice/mistakes' }),
      routeFile('practice/quick', () => import('../../routes/practice/quick'), { path: 'practice/quick' }),
      routeFile('pair/[code]', () => import('../../routes/pair/[code]'), { path: 'pair/:code' }),
      routeFile('pair/scan', () => import('../../routes/pair/scan'), { path: 'pair/scan' }),
      // An address that names no screen leads to the start.
      { path: '*', element: <Navigate to="/" replace /> },
    ],
  },
];
