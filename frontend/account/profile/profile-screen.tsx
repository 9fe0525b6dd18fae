// The profile tab: who the learner is, and a tile for every sheet of account and settings.
import { createElement, Suspense, useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router';
import { isDesktopShell } from '../../bridge/desktop-shell';
import { useAuth } from '../../foundation/auth/use-auth';
import {
  AppBottomSheet,
  AvatarBadge,
  NotificationDrawer,
  SectionTitle,
  TABLET_PAGE_TOP_PADDING,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import { PROFILE_TOUR_CODE, PROFILE_TOUR_STEPS } from '../../foundation/design-system/help-guide-tours';
import { resolveDisplayName, resolveInitial } from '../../foundation/design-system/interaction';
import { PuzzlePiece, PuzzleStage } from '../../foundation/design-system/puzzle-stage';
import { Spinner } from '../../foundation/design-system/spinner';
import { APP_VERSION } from '../../foundation/global-hooks/session-device';
import { pageColumnStyle } from '../../foundation/design-system/layout-metrics';
import { HelpGuideTour, useHelpGuide } from '../../foundation/help-guide/help-guide';
import { TAB_BAR_BOTTOM, TAB_BAR_HEIGHT } from '../../foundation/navigation/tab-metrics';
import { useLoginHistory, useSessions } from '../../foundation/resources/account/device-sessions';
import { useLearningProfiles } from '../../foundation/resources/account/learning-profiles';
import { useNotifications } from '../../foundation/resources/account/notifications';
import { usePreferences } from '../../foundation/resources/account/preferences';
import { useLanguageName } from '../onboarding/onboarding-steps';
import { identityAddress, identityDevice } from './identity';
import { IdentityPanel, type IdentityRow } from './identity-panel';
import { ProfileHeader } from './profile-header';
import { NOTIFICATION_LIST, PROFILE_SHEETS } from './profile-sheets';
import { ProfileTileCard } from './profile-tile-card';
import { tileByKey, visibleTiles, type ProfileSheetKey } from './profile-tiles';
import { confirmSignOut } from './sign-out';
import { routeTo } from '../../foundation/navigation/addresses';

const COPIED_MS = 1_400;
const NONE = '—';
/** Tiles the tour points at in the narrow layout; the wide one registers every tile. */
const NARROW_TOUR_TILES = new Set([
  'profile',
  'account',
  'learning',
  'notification',
  'theme',
  'lookup',
  'appLanguage',
]);

const isSheetKey = (key: string): key is ProfileSheetKey =>
  key === 'profiles' || visibleTiles(true).some((tile) => tile.key === key);

export function ProfileScreen() {
  const { t, i18n } = useTranslation('profile');
  const locale = i18n.language;
  const theme = useTheme();
  const layout = useThemeLayout();
  const wide = layout.isTablet;
  const navigate = useNavigate();
  const [params, setParams] = useSearchParams();
  const { user } = useAuth();
  const languageName = useLanguageName();
  const guide = useHelpGuide(PROFILE_TOUR_CODE);
  const { ref: scrollRef, onScroll: followScroll } = guide.scrollProps;

  const preferences = usePreferences();
  const profiles = useLearningProfiles();
  const sessions = useSessions();
  const history = useLoginHistory();
  const notifications = useNotifications();

  const [openKey, setOpenKey] = useState<ProfileSheetKey | null>(null);
  // The sheet being shown stays drawn while it slides away.
  const [shownKey, setShownKey] = useState<ProfileSheetKey | null>(null);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [copiedRow, setCopiedRow] = useState<IdentityRow['key'] | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const [headerBottom, setHeaderBottom] = useState(120);
  const headerRef = useRef<HTMLDivElement>(null);

  const openSheet = useCallback((key: ProfileSheetKey) => {
    if (!PROFILE_SHEETS[key]) return;
    setOpenKey(key);
    setShownKey(key);
  }, []);
  const closeSheet = useCallback(() => setOpenKey(null), []);
  const switched = useCallback(() => {
    setOpenKey(null);
    void navigate(routeTo.home());
  }, [navigate]);

  // `?sheet=<key>` opens that sheet once; the parameter is cleared.
  const requested = params.get('sheet');
  const [takenRequest, setTakenRequest] = useState<string | null>(null);
  if (requested !== takenRequest) {
    setTakenRequest(requested);
    if (requested !== null && isSheetKey(requested) && PROFILE_SHEETS[requested]) {
      setOpenKey(requested);
      setShownKey(requested);
    }
  }
  useEffect(() => {
    if (requested === null) return;
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete('sheet');
        return next;
      },
      { replace: true },
    );
  }, [requested, setParams]);

  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  useEffect(() => {
    const header = headerRef.current;
    if (!header || wide) return;
    const measure = () => setHeaderBottom(Math.round(header.getBoundingClientRect().bottom));
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(header);
    return () => observer.disconnect();
  }, [wide]);

  const copy = (key: IdentityRow['key'], text: string) => {
    void navigator.clipboard?.writeText(text).catch(() => undefined);
    setCopiedRow(key);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopiedRow(null), COPIED_MS);
  };

  const signOut = () => confirmSignOut(t);
  const hasMultipleProfiles = (profiles.data?.length ?? 0) > 1;
  const switchLabel = t(
    hasMultipleProfiles ? 'profiles.switchButton' : 'profiles.addButton',
  ).toLocaleUpperCase(locale);
  const name = user?.fullName || resolveDisplayName(user);
  const initial = resolveInitial(user, locale);
  const unreadCount = notifications.data?.unreadCount ?? 0;
  const openDrawer = () => setDrawerOpen(true);

  const email = user?.email;
  const address = identityAddress(sessions.data, history.data);
  const device = identityDevice(sessions.data);
  const target = preferences.data?.targetLanguage;
  const native = preferences.data?.nativeLanguage;
  const rows: IdentityRow[] = [
    {
      key: 'email',
      label: t('info.email'),
      value: email ?? NONE,
      onPress: email ? () => copy('email', email) : undefined,
    },
    {
      key: 'ip',
      label: 'IP',
      value: address ?? NONE,
      onPress: address ? () => copy('ip', address) : undefined,
    },
    { key: 'device', label: t('card.devices'), value: device ?? NONE, onPress: () => openSheet('devices') },
    {
      key: 'target',
      label: t('info.targetLanguage'),
      value: target ? languageName(target) : NONE,
      onPress: () => openSheet('profiles'),
    },
    { key: 'native', label: t('info.nativeLanguage'), value: native ? languageName(native) : NONE },
  ];

  const tiles = visibleTiles(isDesktopShell());
  const tile = (key: Parameters<typeof tileByKey>[0], height?: number, grow = true) => {
    if (!tiles.some((shown) => shown.key === key)) return null;
    const registered = wide || NARROW_TOUR_TILES.has(key);
    return (
      <ProfileTileCard
        key={key}
        tile={tileByKey(key)}
        height={height}
        onPress={() => openSheet(key)}
        targetRef={registered ? guide.register(key) : undefined}
        style={grow ? { flex: 1 } : undefined}
      />
    );
  };
  // The parts are handed over as arguments, not as a list, so they need no keys.
  const row = (...children: ReactNode[]) =>
    createElement('div', { style: { display: 'flex', gap: 16 } }, ...children);
  const column = (...children: ReactNode[]) =>
    createElement(
      'div',
      { style: { flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 16 } },
      ...children,
    );
  const section = (index: number, title: string, body: ReactNode) => (
    <PuzzlePiece index={index} style={{ marginTop: 28 }}>
      <SectionTitle title={title} locale={locale} gapBelow={14} />
      <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>{body}</div>
    </PuzzlePiece>
  );

  let content: ReactNode;
  if (wide) {
    content = (
      <div style={{ flex: 1, display: 'flex', gap: 24, minHeight: 0 }}>
        <PuzzlePiece index={0} style={{ width: 300, flexShrink: 0 }}>
          <IdentityPanel
            initial={initial}
            name={name}
            unreadCount={unreadCount}
            onNotificationsPress={openDrawer}
            hasMultipleProfiles={hasMultipleProfiles}
            switchLabel={switchLabel}
            onProfilesPress={() => openSheet('profiles')}
            rows={rows}
            copiedRow={copiedRow}
            onSignOutPress={signOut}
          />
        </PuzzlePiece>
        <PuzzlePiece index={1} style={{ flex: 1, minWidth: 0, display: 'flex' }}>
          <div
            data-testid="profile-tiles"
            style={{
              flex: 1,
              display: 'grid',
              gridTemplateColumns: '1fr 1fr',
              gridAutoRows: 'minmax(92px, 1fr)',
              gap: 16,
              paddingTop: 20,
            }}
          >
            {tiles.map((shown) => tile(shown.key, undefined, false))}
          </div>
        </PuzzlePiece>
      </div>
    );
  } else {
    content = (
      <>
        <PuzzlePiece index={0}>
          <div ref={headerRef} style={{ display: 'flex', alignItems: 'center', gap: 16 }}>
            <AvatarBadge
              letter={initial}
              badgeSize={80}
              fontSize={60}
              relief="raised"
              notificationCount={unreadCount}
              onNotificationPress={openDrawer}
            />
            <ProfileHeader
              name={name}
              onProfilesPress={() => openSheet('profiles')}
              currentProfileCode={target?.toLocaleUpperCase(locale)}
              hasMultipleProfiles={hasMultipleProfiles}
              onSignOutPress={signOut}
              switchLabel={switchLabel}
            />
          </div>
        </PuzzlePiece>
        {section(1, t('section.general'), row(tile('profile', 176), column(tile('account', 80))))}
        {section(
          2,
          t('section.preferences'),
          <>
            {row(tile('learning', 176), column(tile('notification', 80), tile('theme', 80)))}
            {row(tile('lookup', 80), tile('appLanguage', 80))}
            {tiles.some((shown) => shown.key === 'desktop') && row(tile('desktop', 80))}
          </>,
        )}
        {section(3, t('section.security'), row(tile('devices', 80), tile('history', 80)))}
        {section(
          4,
          t('section.connections'),
          <>
            {row(tile('capture', 80))}
            <SectionTitle title={t('section.feedback')} locale={locale} gapBelow={0} />
            {row(tile('feedback', 176))}
          </>,
        )}
      </>
    );
  }

  const entry = shownKey ? PROFILE_SHEETS[shownKey] : undefined;
  return (
    <PuzzleStage>
      <div
        data-testid="profile"
        ref={scrollRef}
        onScroll={followScroll}
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: drawerOpen ? 'hidden' : 'auto',
          overflowX: 'hidden',
          display: 'flex',
          flexDirection: 'column',
          backgroundColor: theme.colors.background,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
        }}
      >
        <div
          style={{
            flex: '1 0 auto',
            display: 'flex',
            flexDirection: 'column',
            ...pageColumnStyle(layout),
          }}
        >
          {content}
          <p
            style={{
              margin: '24px 0 0',
              textAlign: 'center',
              fontSize: 10,
              color: theme.colors.inkMuted,
              opacity: 0.6,
            }}
          >
            V{APP_VERSION || '?'}
          </p>
        </div>
      </div>
      <AppBottomSheet
        visible={openKey !== null && entry !== undefined}
        onClose={closeSheet}
        topOffset={wide ? TABLET_PAGE_TOP_PADDING + 16 : headerBottom}
        snapPoints={entry?.snapPoints}
        bottomInset={wide ? 0 : TAB_BAR_HEIGHT + TAB_BAR_BOTTOM}
        label={shownKey ? sheetLabel(shownKey, t) : undefined}
      >
        {entry && (
          <Suspense fallback={<SheetLoading />}>
            <entry.Sheet onSwitched={switched} onDismiss={closeSheet} />
          </Suspense>
        )}
      </AppBottomSheet>
      <NotificationDrawer
        visible={drawerOpen}
        onClose={() => setDrawerOpen(false)}
        panelWidth={wide ? 500 : undefined}
      >
        <Suspense fallback={<SheetLoading />}>
          <NOTIFICATION_LIST onNavigate={() => setDrawerOpen(false)} />
        </Suspense>
      </NotificationDrawer>
      <HelpGuideTour guide={guide} tour="profile" steps={PROFILE_TOUR_STEPS} />
    </PuzzleStage>
  );
}

function sheetLabel(key: ProfileSheetKey, t: ReturnType<typeof useTranslation<'profile'>>['t']): string {
  return key === 'profiles' ? t('profiles.title') : t(tileByKey(key).title);
}

function SheetLoading() {
  return (
    <div style={{ display: 'flex', justifyContent: 'center', padding: 40 }}>
      <Spinner size={20} />
    </div>
  );
}
