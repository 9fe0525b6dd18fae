// The share sheet: the front end run as a sheet inside another program that shares a text
// into it. It starts what the root layout starts for a window, on its own.
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ApiQueryProvider } from '../../foundation/api/api-query-provider';
import { useAuthStore } from '../../foundation/auth/auth-store';
import { useAuth } from '../../foundation/auth/use-auth';
import { Button, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { useVoiceStore } from '../../foundation/design-system/voice-store';
import { Spinner } from '../../foundation/design-system/spinner';
import { startLanguageRuntime } from '../../foundation/i18n/runtime';
import { ThemeProvider } from '../../foundation/theme/theme-provider';
import { useThemeStore } from '../../foundation/theme/theme-store';
import { CaptureAnalyzer } from '../capture-analyzer';
import { useLookupGlass } from '../glass';
import { parseSharedCapture } from './parse-shared-capture';
import { closeShareExtension } from './share-intent';

export interface ShareDialogProps {
  sharedText: string;
  /** Ends the sheet; by default the hosting share extension is ended. */
  onClose?: () => void;
}

export function ShareDialog({ sharedText, onClose = closeShareExtension }: ShareDialogProps) {
  const [languageReady, setLanguageReady] = useState(false);
  const themeHydrated = useThemeStore((state) => state.isHydrated);
  const mode = useThemeStore((state) => state.mode);
  const palette = useThemeStore((state) => state.palette);

  useEffect(() => {
    void startLanguageRuntime().then(
      () => setLanguageReady(true),
      () => setLanguageReady(true),
    );
    void useThemeStore.getState().hydrate();
    void useAuthStore.getState().hydrate();
    void useVoiceStore.getState().hydrate();
  }, []);

  if (!languageReady || !themeHydrated) return null;
  return (
    <ApiQueryProvider>
      <ThemeProvider mode={mode} palette={palette}>
        <ShareSheet sharedText={sharedText} onClose={onClose} />
      </ThemeProvider>
    </ApiQueryProvider>
  );
}

function ShareSheet({ sharedText, onClose }: Required<ShareDialogProps>) {
  const theme = useTheme();
  const { t } = useTranslation('share');
  const { t: tCommon } = useTranslation('common');
  const { user, isLoading } = useAuth();
  const glass = useLookupGlass('sheet');
  const shared = useMemo(() => parseSharedCapture(sharedText), [sharedText]);

  let body;
  if (isLoading) {
    body = (
      <div style={{ display: 'flex', justifyContent: 'center', padding: 32 }}>
        <Spinner size={24} />
      </div>
    );
  } else if (user) {
    body = (
      <CaptureAnalyzer
        sourceText={shared.text}
        sourceUrl={shared.sourceUrl ?? null}
        showHeader
        onClose={onClose}
      />
    );
  } else {
    body = (
      <div style={{ padding: 16 }}>
        <div style={{ display: 'flex', alignItems: 'center' }}>
          <span style={{ fontSize: 12, fontWeight: 700, letterSpacing: 2, opacity: 0.45 }}>
            {t('header')}
          </span>
          <span style={{ flex: 1 }} />
          <Button aria-label={tCommon('close')} onPress={onClose} style={{ opacity: 0.6, padding: 8 }}>
            <Icon name="xmark" size={18} color={theme.colors.ink} />
          </Button>
        </div>
        <p style={{ margin: '16px 0 8px', opacity: 0.7 }}>{t('loginRequired')}</p>
      </div>
    );
  }

  return (
    <div
      style={{
        position: 'fixed',
        inset: 0,
        display: 'flex',
        flexDirection: 'column',
        justifyContent: 'flex-end',
      }}
    >
      <div
        data-testid="share-scrim"
        onClick={onClose}
        style={{ position: 'absolute', inset: 0, backgroundColor: `rgba(0, 0, 0, ${glass.scrim})` }}
      />
      <div
        role="dialog"
        aria-label={t('header')}
        style={{
          position: 'relative',
          maxHeight: '85%',
          overflowY: 'auto',
          borderTopLeftRadius: 15,
          borderTopRightRadius: 15,
          backgroundColor: theme.colors.background,
          color: theme.colors.ink,
        }}
      >
        <div
          aria-hidden="true"
          style={{
            width: 36,
            height: 4,
            borderRadius: 2,
            margin: '8px auto 0',
            backgroundColor: theme.colors.ink,
            opacity: 0.25,
          }}
        />
        {body}
      </div>
    </div>
  );
}
