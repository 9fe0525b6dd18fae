// A page that shows one settings sheet as the profile screen does, against the real service:
// the fragment names the sheet (`sheet`) and gives the learner's access token (`token`). The
// theme follows the theme store and the preferences, as in the program (the theme sync runs).
import { QueryClientProvider } from '@tanstack/react-query';
import { useEffect, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import {
  AppLanguageSheet,
  DesktopSettingsSheet,
  FeedbackSheet,
  LearningProfilesSheet,
  LearningSheet,
  LookupSettingsSheet,
  NotificationList,
  NotificationSettingsSheet,
  ThemeSheet,
} from '../../../frontend/account/settings';
import { setAccessTokenProvider } from '../../../frontend/foundation/api/api-client';
import { createQueryClient } from '../../../frontend/foundation/api/query-client';
import { useAuthStore } from '../../../frontend/foundation/auth/auth-store';
import { useThemeSync } from '../../../frontend/foundation/global-hooks/use-theme-sync';
import { i18n, init } from '../../../frontend/foundation/i18n/runtime';
import { ThemeProvider, useTheme } from '../../../frontend/foundation/theme/theme-provider';
import { useThemeStore } from '../../../frontend/foundation/theme/theme-store';
import '../../../frontend/foundation/styles.css';

const fragment = new URLSearchParams(location.hash.slice(1));
setAccessTokenProvider(() => fragment.get('token'));
useAuthStore.setState({ isLoading: false, isAuthenticated: true, user: { id: 'learner', roles: [] } });

const done = () => document.body.setAttribute('data-closed', 'true');

const SHEETS: Record<string, () => ReactNode> = {
  learning: () => <LearningSheet />,
  profiles: () => <LearningProfilesSheet onSwitched={done} />,
  language: () => <AppLanguageSheet />,
  desktop: () => <DesktopSettingsSheet />,
  feedback: () => <FeedbackSheet onDismiss={done} />,
  notifications: () => <NotificationList onNavigate={done} />,
  'notification-settings': () => <NotificationSettingsSheet />,
  theme: () => <ThemeSheet />,
  lookup: () => <LookupSettingsSheet />,
};

function Address() {
  const location = useLocation();
  return (
    <output data-testid="location" hidden>
      {location.pathname + location.search}
    </output>
  );
}

function Sheet() {
  const theme = useTheme();
  useThemeSync();
  useEffect(() => {
    document.body.style.margin = '0';
    document.body.style.backgroundColor = theme.colors.background;
  }, [theme]);
  return (
    <div style={{ width: 430, minHeight: '100vh', backgroundColor: theme.colors.background }}>
      {SHEETS[fragment.get('sheet') ?? '']?.() ?? <p>no such sheet</p>}
    </div>
  );
}

function Themed({ children }: { children: ReactNode }) {
  const mode = useThemeStore((state) => state.mode);
  const palette = useThemeStore((state) => state.palette);
  return (
    <ThemeProvider mode={mode} palette={palette}>
      {children}
    </ThemeProvider>
  );
}

void (async () => {
  await init();
  await useThemeStore.getState().hydrate();
  const queryClient = createQueryClient();
  createRoot(document.getElementById('root')!).render(
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={queryClient}>
        <Themed>
          <MemoryRouter initialEntries={['/profile']}>
            <Routes>
              <Route path="*" element={<Sheet />} />
            </Routes>
            <Address />
          </MemoryRouter>
        </Themed>
      </QueryClientProvider>
    </I18nextProvider>,
  );
})();
