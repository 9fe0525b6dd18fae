// Loading a screen brings in its whole subsystem: loading every one costs as much as the rest of
// the navigation tests together many times over.
import type { RouteObject } from 'react-router';
import { describe, expect, it } from 'vitest';
import { routes } from './route-table';

const allRoutes = (list: RouteObject[]): RouteObject[] =>
  list.flatMap((route) => [route, ...allRoutes(route.children ?? [])]);

describe('route table', () => {
  it('loads every screen lazily from its route file', async () => {
    const lazy = allRoutes(routes).filter((route) => route.lazy);
    expect(lazy.map((route) => route.id)).not.toContain('_layout');
    const load = async (route: RouteObject) => {
      const loaded = await (route.lazy as () => Promise<{ Component: unknown }>)();
      expect(typeof loaded.Component, route.id).toBe('function');
    };
    await Promise.all(lazy.map(load));
  });
});
