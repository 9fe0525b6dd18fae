// The route /capture: the floating panel in the capture window, a page everywhere else.
import { Component, useCallback, useEffect, useState, useRef, type ReactNode } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router';
import { isCapturePanelWindow } from '../bridge/desktop-shell';
import { resizeCapturePanel } from '../bridge/host-commands';
import { dismissCapturePanel } from '../bridge/window-operations';
import { useAuthStore } from '../foundation/auth/auth-store';
import { useTheme } from '../foundation/design-system';
import { syncLocaleFromStorage } from '../foundation/i18n/runtime';
import { useLearningLanguages, usePreferences } from '../foundation/resources/account/preferences';
import { AnalyzerPage } from './analyzer-page';
import { CaptureAnalyzer } from './capture-analyzer';
import { CapturePanel } from './capture-panel';
import { createPanelResizeMemory } from './panel-resize';
import { webSourceUrl } from './save-payload';
import { chooseSpeechLanguage, SpeakButton } from './speak-button';
import { routeTo } from '../foundation/navigation/addresses';

class CaptureErrorBoundary extends Component<{ children: ReactNode }, { crashed: boolean }> {
  state = { crashed: false };

  static getDerivedStateFromError() {
    return { crashed: true };
  }

  componentDidCatch(error: unknown) {
    console.error('[capture-panel] content crashed - hiding the panel window', error);
    dismissCapturePanel();
  }

  render() {
    return this.state.crashed ? null : this.props.children;
  }
}

/** Hides the panel or leaves the page, as the window calls for. */
function useCaptureDismissal() {
  const navigate = useNavigate();
  return useCallback(() => {
    if (isCapturePanelWindow()) {
      dismissCapturePanel(() => navigate(routeTo.capture(), { replace: true }));
    } else if (window.history.length > 1) {
      navigate(-1);
    } else {
      navigate(routeTo.home(), { replace: true });
    }
  }, [navigate]);
}

export function CaptureScreen() {
  const [params] = useSearchParams();
  const text = params.get('text')?.trim() ?? '';
  const sourceUrl = webSourceUrl(params.get('sourceUrl'));
  const [inPanel] = useState(isCapturePanelWindow);
  const dismiss = useCaptureDismissal();
  return inPanel ? (
    <PanelScreen text={text} sourceUrl={sourceUrl} onDismiss={dismiss} />
  ) : (
    <PageScreen text={text} sourceUrl={sourceUrl} onDismiss={dismiss} />
  );
}

interface ScreenProps {
  text: string;
  sourceUrl: string | null;
  onDismiss: () => void;
}

function PanelScreen({ text, sourceUrl, onDismiss }: ScreenProps) {
  const theme = useTheme();
  const { t } = useTranslation('share');
  const queryClient = useQueryClient();
  const resizeMemory = useRef(createPanelResizeMemory());

  // The panel's copy of the front end follows sign-ins, data and language changes made in
  // the main window: each new text reads them again. Requests the new view has already
  // started are joined, not cancelled and sent again.
  useEffect(() => {
    void useAuthStore.getState().hydrate();
    void queryClient.refetchQueries(undefined, { cancelRefetch: false });
    void syncLocaleFromStorage();
  }, [text, queryClient]);

  const reportHeight = useCallback(
    (height: number) => {
      const next = resizeMemory.current(text, height);
      if (next !== null) resizeCapturePanel(next);
    },
    [text],
  );

  return (
    <div style={{ backgroundColor: 'transparent', color: theme.colors.ink }}>
      <CaptureErrorBoundary key={text}>
        {text ? (
          <CapturePanel
            sourceText={text}
            sourceUrl={sourceUrl}
            onDismiss={onDismiss}
            onContentHeight={reportHeight}
          />
        ) : (
          <p
            style={{
              margin: 0,
              padding: '28px 24px',
              textAlign: 'center',
              opacity: 0.7,
            }}
          >
            {t('noTextShared')}
          </p>
        )}
      </CaptureErrorBoundary>
    </div>
  );
}

function PageScreen({ text, sourceUrl, onDismiss }: ScreenProps) {
  // Loads the preferences the learner's languages are read from.
  usePreferences();
  const { targetLanguage } = useLearningLanguages();

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onDismiss();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onDismiss]);

  return (
    <AnalyzerPage
      trailing={text && <SpeakButton text={text} language={chooseSpeechLanguage([targetLanguage])} />}
    >
      <CaptureAnalyzer key={text} sourceText={text} sourceUrl={sourceUrl} />
    </AnalyzerPage>
  );
}
