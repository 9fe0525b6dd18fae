// Turns route files into react-router routes: the file's path under the routes folder is
// its address. A name in parentheses is a group that does not appear in the address, [id]
// is a parameter, `index` is its folder's own address, and `_layout` wraps the other files of
// its folder. Every screen is loaded when first visited.
import type { ComponentType } from 'react';
import type { RouteObject } from 'react-router';

export type RouteModule = { default: ComponentType };
/** Route files as `import.meta.glob` gives them: path (ending in .tsx) to loader. */
export type RouteFileLoaders = Record<string, () => Promise<RouteModule>>;

type Folder = { files: Map<string, () => Promise<RouteModule>>; folders: Map<string, Folder> };

const newFolder = (): Folder => ({ files: new Map(), folders: new Map() });

/** The address segment of a file or folder name: nothing for a group, `:id` for `[id]`. */
function addressSegment(name: string): string {
  if (/^\(.+\)$/.test(name)) return '';
  const parameter = /^\[(.+)\]$/.exec(name);
  return parameter ? `:${parameter[1]}` : name;
}

const joinAddress = (...parts: string[]) => parts.filter(Boolean).join('/');

function lazyRoute(id: string, load: () => Promise<RouteModule>, route: RouteObject): RouteObject {
  return { ...route, id, lazy: async () => ({ Component: (await load()).default }) } as RouteObject;
}

/**
 * The routes of one folder. `id` is the folder's path under the routes folder; `address` is
 * what the folder adds to the address of the nearest layout above it.
 */
function folderRoutes(folder: Folder, id: string, address: string): RouteObject[] {
  const routes: RouteObject[] = [];
  for (const [name, load] of [...folder.files].sort(([a], [b]) => a.localeCompare(b))) {
    if (name === '_layout') continue;
    const routeId = joinAddress(id, name);
    if (name === 'index') {
      routes.push(lazyRoute(routeId, load, address ? { path: address } : { index: true }));
    } else {
      routes.push(lazyRoute(routeId, load, { path: joinAddress(address, addressSegment(name)) }));
    }
  }
  for (const [name, child] of [...folder.folders].sort(([a], [b]) => a.localeCompare(b))) {
    const childId = joinAddress(id, name);
    const childAddress = joinAddress(address, addressSegment(name));
    const layout = child.files.get('_layout');
    if (layout) {
      const route: RouteObject = { children: folderRoutes(child, childId, '') };
      if (childAddress) route.path = childAddress;
      routes.push(lazyRoute(`${childId}/_layout`, layout, route));
    } else {
      routes.push(...folderRoutes(child, childId, childAddress));
    }
  }
  return routes;
}

/**
 * The routes under the root layout, built from the route files. `root` is the folder the
 * paths of `files` start with (for example `../../routes/`); the root `_layout` is left to
 * the caller, which renders it at once.
 */
export function routesFromFiles(files: RouteFileLoaders, root: string): RouteObject[] {
  const top = newFolder();
  for (const [path, load] of Object.entries(files)) {
    if (!path.startsWith(root) || !path.endsWith('.tsx'))
      throw new Error(`route file outside ${root}: ${path}`);
    const names = path.slice(root.length, -'.tsx'.length).split('/');
    const fileName = names.pop() as string;
    let folder = top;
    for (const name of names) {
      let child = folder.folders.get(name);
      if (!child) folder.folders.set(name, (child = newFolder()));
      folder = child;
    }
    if (names.length > 0 || fileName !== '_layout') folder.files.set(fileName, load);
  }
  return folderRoutes(top, '', '');
}
