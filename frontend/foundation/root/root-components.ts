// Root components other than the routed application, registered by name for a host that
// renders one of them on its own (the share sheet inside another program's share extension).
import type { ComponentType } from 'react';

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- each root takes props of its own
type RootComponent = ComponentType<any>;

const rootComponents = new Map<string, RootComponent>();

export function registerRootComponent(name: string, component: RootComponent): void {
  rootComponents.set(name, component);
}

export function rootComponent(name: string): RootComponent | undefined {
  return rootComponents.get(name);
}
