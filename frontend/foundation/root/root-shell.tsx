import { useEffect, useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Outlet, useMatches } from 'react-router';
import { applyCapturePanelPageChrome, namePageGround } from '../../bridge/page-chrome';
import { useAuth } from '../auth/use-auth';
import { useDesktopChromeStore } from '../desktop-chrome/desktop-chrome-store';
import { DesktopContextMenu } from '../desktop-chrome/desktop-context-menu';
import { DesktopWindowControls } from '../desktop-chrome/desktop-window-controls';
import { TABLET_MIN_WIDTH } from '../design-system/layout-metrics';
import { GlobalHooks } from '../global-hooks/global-hooks';
import { PROTECTED_GROUP_ROUTE_ID } from '../navigation/route-ids';
import { SideRail } from '../navigation/side-rail';
import { resolveInitial } from '../navigation/user-initial';
import { useWindowWidth } from '../navigation/window-width';
import { radii } from '../theme/scales';
import { useTheme } from '../theme/theme-provider';
import { ShareCardPicker } from './share-card-picker';
import { decideWindowKind, type WindowKind } from './window-kind';

const CONTAINER_RADIUS: Record<WindowKind, number> = {
  capture: 15,
  'desktop-main': radii.chip,
  browser: 0,
};

/**
 * The frame of every screen: in the desktop main window an auto-hiding side rail may sit
 * beside the page; the desktop windows draw the page with rounded corners over a
 * transparent window.
 */
export function RootShell({ intentGate }: { intentGate?: ReactNode }) {
  const [windowKind] = useState(decideWindowKind);
  const theme = useTheme();
  const { i18n } = useTranslation();
  const { user } = useAuth();
  const width = useWindowWidth();
  const railAutoHide = useDesktopChromeStore((state) => state.railAutoHide);
  const inSignedInArea = useMatches().some((match) => match.id === PROTECTED_GROUP_ROUTE_ID);
  const showRail =
    windowKind === 'desktop-main' && width >= TABLET_MIN_WIDTH && railAutoHide && inSignedInArea && !!user;

  useEffect(() => {
    if (windowKind !== 'browser') applyCapturePanelPageChrome();
  }, [windowKind]);

  useEffect(() => {
    if (windowKind !== 'browser') namePageGround(theme.colors.background);
  }, [windowKind, theme.colors.background]);

  const radius = CONTAINER_RADIUS[windowKind];
  const page: CSSProperties = {
    position: 'relative',
    zIndex: 1,
    display: 'flex',
    flexDirection: 'column',
    flex: 1,
    minWidth: 0,
    backgroundColor: windowKind === 'capture' ? 'transparent' : theme.colors.background,
    borderRadius: radius,
    overflow: radius > 0 ? 'hidden' : undefined,
    ...(showRail ? { borderTopLeftRadius: 0, borderBottomLeftRadius: 0 } : {}),
  };

  return (
    <div style={{ display: 'flex', flexDirection: 'row', flex: 1, minWidth: 0 }}>
      {showRail && <SideRail autoHide userInitial={resolveInitial(user, i18n.language)} />}
      <div data-page-container="" style={page}>
        <GlobalHooks />
        {intentGate}
        <Outlet />
        <ShareCardPicker />
        <DesktopWindowControls />
        <DesktopContextMenu />
      </div>
    </div>
  );
}
