import { Activity, useState, type ReactNode } from 'react';
import { useLocation, useMatches, useOutlet } from 'react-router';
import { PROTECTED_GROUP_ROUTE_ID } from './route-ids';

interface VisitedTab {
  screen: ReactNode;
  /** The address the screen was rendered for. */
  locationKey: string;
}

/**
 * The tabs of the signed-in area. A tab once visited stays mounted while the learner is on
 * another one: hidden and frozen (its effects stop and it is not drawn), so it comes back
 * with its state and its scroll position.
 */
export function KeptTabs() {
  const outlet = useOutlet();
  const location = useLocation();
  const matches = useMatches();
  const group = matches.findIndex((match) => match.id === PROTECTED_GROUP_ROUTE_ID);
  const activeTab = matches[group + 1]?.id ?? '';
  // Each tab's latest screen, in the order first visited.
  const [visited, setVisited] = useState<ReadonlyMap<string, VisitedTab>>(() => new Map());
  if (visited.get(activeTab)?.locationKey !== location.key) {
    setVisited(new Map(visited).set(activeTab, { screen: outlet, locationKey: location.key }));
  }

  return [...visited].map(([tab, { screen }]) => (
    <KeptTab key={tab} active={tab === activeTab}>
      {screen}
    </KeptTab>
  ));
}

/** A tab's screen: shown while active; otherwise hidden (keeping its scroll offsets) and frozen. */
function KeptTab({ active, children }: { active: boolean; children: ReactNode }) {
  return (
    <div
      data-tab-screen=""
      style={{
        display: active ? 'flex' : 'none',
        flexDirection: 'column',
        flex: 1,
        minHeight: 0,
        minWidth: 0,
      }}
    >
      <Activity mode={active ? 'visible' : 'hidden'}>{children}</Activity>
    </div>
  );
}
