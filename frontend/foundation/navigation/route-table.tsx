// The routes of the interface, one for each file under frontend/routes/ (see route-files.ts
// for how a file's path becomes its address). Adding a screen is adding its route file.
import { Navigate, type RouteObject } from 'react-router';
import RootLayout from '../../routes/_layout';
import { decideWindowKind } from '../root/window-kind';
import { routesFromFiles, type RouteModule } from './route-files';
import { routeTo } from './addresses';

const routeFiles = import.meta.glob<RouteModule>([
  '../../routes/**/*.tsx',
  '!../../routes/_layout.tsx',
  '!**/*.test.tsx',
]);

const screens = routesFromFiles(routeFiles, '../../routes/');

/** Every screen, for the main window and a plain browser. */
export const interfaceRoutes: RouteObject[] = [
  {
    id: '_layout',
    path: '/',
    Component: RootLayout,
    // The router holds back its first render until the screens of the start address have loaded;
    // the root layout is also what it draws meanwhile (the same component in the same place, so it
    // stays mounted), so the language, the stores and the launch splash start without waiting.
    HydrateFallback: RootLayout,
    children: [
      ...screens,
      // An address that names no screen leads to the start.
      { path: '*', element: <Navigate to={routeTo.home()} replace /> },
    ],
  },
];

/**
 * The capture panel's window shows the capture view alone. Until the first capture it stays
 * on an empty page, so the hidden panel neither loads nor draws the start screens.
 */
export const capturePanelRoutes: RouteObject[] = [
  {
    id: '_layout',
    path: '/',
    Component: RootLayout,
    children: [...screens.filter((route) => route.path === 'capture'), { path: '*', element: null }],
  },
];

/** The routes of the window this page runs in. */
export const routes: RouteObject[] = decideWindowKind() === 'capture' ? capturePanelRoutes : interfaceRoutes;
