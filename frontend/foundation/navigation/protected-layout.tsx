import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Navigate } from 'react-router';
import { isDesktopShell } from '../../bridge/desktop-shell';
import { useAuth } from '../auth/use-auth';
import { useDesktopChromeStore } from '../desktop-chrome/desktop-chrome-store';
import { TABLET_MIN_WIDTH } from '../design-system/layout-metrics';
import { usePreferences } from '../resources/account/preferences';
import { useTheme } from '../theme/theme-provider';
import { KeptTabs } from './kept-tabs';
import { decideProtectedView } from './protected-view';
import { SideRail } from './side-rail';
import { usePreloadWordBankWhenSettled } from './tab-preparation';
import { TabBar } from './tab-bar';
import { resolveInitial } from './user-initial';
import { useWindowWidth } from './window-width';

/**
 * The signed-in area: signed-out learners go to sign-in, unfinished ones to onboarding;
 * everyone else gets the tabs, as a floating bar on narrow windows and a rail on wide ones.
 */
export function ProtectedLayout() {
  const { user, isLoading } = useAuth();
  const preferences = usePreferences();
  // Once the preferences have been seen, later reloads do not blank the screen.
  const [preferencesSeen, setPreferencesSeen] = useState(false);
  if (!preferencesSeen && preferences.data !== undefined) setPreferencesSeen(true);

  const view = decideProtectedView({
    sessionLoading: isLoading,
    signedIn: user !== null,
    preferencesFirstLoad: preferences.isPending && !preferencesSeen,
    preferences: preferences.data,
  });
  if (view.kind === 'nothing') return null;
  if (view.kind === 'redirect') return <Navigate to={view.to} replace />;
  return <SignedInTabs />;
}

function SignedInTabs() {
  const theme = useTheme();
  const { i18n } = useTranslation();
  const { user } = useAuth();
  const width = useWindowWidth();
  const isTablet = width >= TABLET_MIN_WIDTH;
  const railAutoHide = useDesktopChromeStore((state) => state.railAutoHide);
  // In the desktop shell an auto-hiding rail of the root layout takes the fixed rail's place.
  const rootShowsRail = railAutoHide && isDesktopShell();
  usePreloadWordBankWhenSettled();

  return (
    // minHeight 0: the tab's own scrolling view scrolls, not the page past the window's height.
    <div
      style={{
        display: 'flex',
        flex: 1,
        minWidth: 0,
        minHeight: 0,
        backgroundColor: theme.colors.background,
      }}
    >
      {isTablet && !rootShowsRail && <SideRail userInitial={resolveInitial(user, i18n.language)} />}
      <div style={{ position: 'relative', display: 'flex', flexDirection: 'column', flex: 1, minWidth: 0 }}>
        <KeptTabs />
        {!isTablet && <TabBar windowWidth={width} />}
      </div>
    </div>
  );
}
