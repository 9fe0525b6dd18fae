import { useLocation } from 'react-router';
import { usePointerOverApp } from '../desktop-chrome/use-pointer-over-app';
import { toCssStyle } from '../theme/css-style';
import { radii } from '../theme/scales';
import { useTheme } from '../theme/theme-provider';
import { TabIcon } from './tab-icon';
import { TabLink, tabIconLook } from './tab-link';
import { RAIL_WIDTH } from './tab-metrics';
import { TABS, type Tab } from './tabs';

const RAIL_ROUTES = TABS.filter((tab) => tab.route !== 'profile');
const PROFILE_TAB = TABS.find((tab) => tab.route === 'profile')!;

interface SideRailProps {
  userInitial: string;
  /** Hide under the page until the pointer is over the window. */
  autoHide?: boolean;
}

/** The navigation of wide windows: the product initial, four route buttons and the profile. */
export function SideRail({ userInitial, autoHide = false }: SideRailProps) {
  const theme = useTheme();
  const { pathname } = useLocation();
  const { isOverApp } = usePointerOverApp();
  const hidden = autoHide && !isOverApp;

  return (
    <div
      data-rail={autoHide ? 'auto-hide' : 'fixed'}
      style={{
        display: 'flex',
        flexShrink: 0,
        transform: `translateX(${hidden ? RAIL_WIDTH : 0}px)`,
        transition: autoHide ? 'transform 180ms' : undefined,
      }}
    >
      <nav
        role="tablist"
        aria-orientation="vertical"
        style={{
          width: RAIL_WIDTH,
          boxSizing: 'border-box',
          paddingTop: 18,
          paddingBottom: 22,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          backgroundColor: theme.colors.background,
          ...(autoHide
            ? { borderTopLeftRadius: radii.chip, borderBottomLeftRadius: radii.chip }
            : { borderRight: `0.5px solid ${theme.colors.borderFaint}` }),
        }}
      >
        <div
          aria-hidden="true"
          style={{
            width: 72,
            height: 72,
            marginBottom: 16,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            fontFamily: theme.fonts.base,
            fontSize: 54,
            fontWeight: 900,
            lineHeight: '67.5px',
            color: theme.colors.ink,
            ...toCssStyle(theme.emboss()),
          }}
        >
          K
        </div>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 24 }}>
          {RAIL_ROUTES.map((tab) => (
            <RailButton key={tab.route} tab={tab} selected={pathname === tab.path} />
          ))}
        </div>
        <div style={{ flex: 1 }} />
        <ProfileButton initial={userInitial} selected={pathname === PROFILE_TAB.path} />
      </nav>
    </div>
  );
}

function RailButton({ tab, selected }: { tab: Tab; selected: boolean }) {
  const theme = useTheme();
  return (
    <TabLink
      tab={tab}
      selected={selected}
      style={{
        width: 56,
        height: 56,
        borderRadius: 28,
        border: 'none',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        backgroundColor: selected ? theme.colors.danger : 'transparent',
        ...(selected ? toCssStyle(theme.cardShadow(theme.colors.shadow, 4)) : {}),
      }}
    >
      <TabIcon icon={tab.icon} {...tabIconLook(selected, theme.colors, theme.inkOn)} />
    </TabLink>
  );
}

function ProfileButton({ initial, selected }: { initial: string; selected: boolean }) {
  const theme = useTheme();
  return (
    <TabLink
      tab={PROFILE_TAB}
      selected={selected}
      style={{
        width: 44,
        height: 44,
        borderRadius: 22,
        fontFamily: theme.fonts.base,
        fontWeight: 900,
        fontSize: 22,
        ...(selected
          ? {
              backgroundColor: theme.colors.danger,
              border: 'none',
              color: theme.inkOn(theme.colors.danger),
              ...toCssStyle(theme.cardShadow(theme.colors.shadow, 4)),
            }
          : {
              backgroundColor: 'transparent',
              border: `1px solid ${theme.colors.border}`,
              color: theme.colors.ink,
            }),
      }}
    >
      {initial}
    </TabLink>
  );
}
