// The routes of the interface, one for each file under frontend/routes/ (see route-files.ts
// for how a file's path becomes its address). Adding a screen is adding its route file.
import { Navigate, type RouteObject } from 'react-router';
import RootLayout from '../../routes/_layout';
import { routesFromFiles, type RouteModule } from './route-files';

const routeFiles = import.meta.glob<RouteModule>([
  '../../routes/**/*.tsx',
  '!../../routes/_layout.tsx',
  '!**/*.test.tsx',
]);

export const routes: RouteObject[] = [
  {
    id: '_layout',
    path: '/',
    Component: RootLayout,
    children: [
      ...routesFromFiles(routeFiles, '../../routes/'),
      // An address that names no screen leads to the start.
      { path: '*', element: <Navigate to="/" replace /> },
    ],
  },
];
