// Runs inside the main window's real page in the desktop settings test: it lays the desktop
// settings sheet and the theme sheet over the page, with the application-icon sync that the
// program's global hooks run, so the test presses their controls in the real window.
import { QueryClientProvider } from '@tanstack/react-query';
import { createElement, Fragment } from 'react';
import { createRoot } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { DesktopSettingsSheet, ThemeSheet } from '../../frontend/account/settings';
import { currentWindowLabel } from '../../frontend/bridge/desktop-shell';
import { createQueryClient } from '../../frontend/foundation/api/query-client';
import { useAppIconSync } from '../../frontend/foundation/global-hooks/use-app-icon-sync';
import { i18n, init } from '../../frontend/foundation/i18n/runtime';
import { ThemeProvider } from '../../frontend/foundation/theme/theme-provider';
import { useThemeStore } from '../../frontend/foundation/theme/theme-store';

export const inMainWindow = () => currentWindowLabel() === 'main';

function Sheets() {
  useAppIconSync();
  return createElement(
    'div',
    {
      'data-testid': 'settings-driver',
      style: {
        position: 'fixed',
        inset: 0,
        zIndex: 5000,
        overflowY: 'auto',
        background: '#1a1a1a',
        width: 430,
      },
    },
    createElement(DesktopSettingsSheet),
    createElement(ThemeSheet),
  );
}

/** Mounts the sheets in a node of their own over the page's own content. */
export async function mountSettings(): Promise<void> {
  await init();
  await useThemeStore.getState().hydrate();
  const host = document.createElement('div');
  document.body.append(host);
  createRoot(host).render(
    createElement(
      I18nextProvider,
      { i18n },
      createElement(
        QueryClientProvider,
        { client: createQueryClient() },
        createElement(ThemeProvider, { mode: 'dark' }, createElement(Fragment, null, createElement(Sheets))),
      ),
    ),
  );
}
