// The floating capture panel: pick words of the captured text, read their analysis, save.
import { useEffect, useLayoutEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { setPanelVibrancy, focusMainWindow } from '../bridge/host-commands';
import { startWindowDrag } from '../bridge/window-operations';
import { useAuthStore } from '../foundation/auth/auth-store';
import { BrandWordmark, Button, useTheme, withGlassAlpha } from '../foundation/design-system';
import { useLearningLanguages } from '../foundation/resources/account/preferences';
import './capture-motion.css';
import { CaptureResult, useActiveSection } from './capture-result';
import { useCaptureStateCopy } from './capture-state-copy';
import { useLookupGlass } from './glass';
import { failureText, saveLabel } from './lookup-texts';
import { MAX_SELECTED_TOKENS, isTokenSelected } from './selection';
import { Spinner } from '../foundation/design-system/spinner';
import { AiBadge, CloseButton } from './header-parts';
import { chooseSpeechLanguage, SpeakButton } from './speak-button';
import { TokenPicker } from './token-picker';
import { useCaptureLookup } from './use-capture-lookup';

interface CapturePanelProps {
  sourceText: string;
  sourceUrl: string | null;
  onDismiss: () => void;
  onContentHeight: (height: number) => void;
}

export function CapturePanel({ sourceText, sourceUrl, onDismiss, onContentHeight }: CapturePanelProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('share');
  const { t: tErrors } = useTranslation('errors');
  const isAuthenticated = useAuthStore((state) => state.isAuthenticated);
  const learner = useLearningLanguages();
  const glass = useLookupGlass('panel');
  const lookup = useCaptureLookup({
    sourceText,
    sourceUrl,
    wordFrom: 'text',
    reuseFinishedResult: true,
  });
  const { destination, tokens, selection, selectedWord, mode, stream, result, save, saveStatus } = lookup;
  const stateCopy = useCaptureStateCopy(destination);
  // The open tab stays while the learner picks words again; a new text starts afresh.
  const activeSection = useActiveSection();
  const rootRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    setPanelVibrancy(glass.blur > 0, theme.scheme === 'dark');
  }, [glass.blur, theme.scheme]);

  // The screen fits the window to the content after every layout.
  useLayoutEffect(() => {
    const root = rootRef.current;
    if (!root) return;
    onContentHeight(root.getBoundingClientRect().height);
    if (typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(() => onContentHeight(root.getBoundingClientRect().height));
    observer.observe(root);
    return () => observer.disconnect();
  }, [onContentHeight]);

  const upper = (text: string) => text.toLocaleUpperCase(i18n.language);
  const hasStateAction = mode === 'capture' && stateCopy.action !== null;
  const actionEnabled =
    mode === 'result' ||
    (hasStateAction
      ? !!selectedWord && stateCopy.isActionable && !destination.isResolvingState
      : !!selectedWord);
  const busy = stream.isStreaming || destination.isResolvingState;

  const pressAction = () => {
    if (mode === 'result') lookup.backToPicking();
    else if (hasStateAction) destination.resolveState(lookup.startAnalysis);
    else lookup.startAnalysis();
  };

  let actionLabel: ReactNode;
  if (mode === 'result') actionLabel = '\u2190';
  else if (hasStateAction)
    actionLabel = `${upper(stateCopy.action!)} ${stateCopy.isActionable ? '+' : '\u24d8'}`;
  else actionLabel = `${upper(t('analyzer.analyze'))} \u2192`;

  const smallButton = (fill: string, ink: string): CSSProperties => ({
    height: 26,
    minWidth: 30,
    padding: '0 8px',
    border: 'none',
    borderRadius: 6,
    font: 'inherit',
    fontSize: 11,
    fontWeight: 700,
    cursor: 'pointer',
    backgroundColor: fill,
    color: ink,
  });

  const analysisError = stream.error ? failureText(stream.error, tErrors, t('analyzer.analyzeError')) : null;
  const saveError =
    save.error && saveStatus === 'idle' ? failureText(save.error, tErrors, t('analyzer.saveError')) : null;
  const [b0, b40, b62, b100] = glass.body.map((alpha) => withGlassAlpha(theme.colors.background, alpha));
  const selectedCount = selection.length;

  const rootStyle: CSSProperties = {
    display: 'flex',
    flexDirection: 'column',
    borderRadius: 15,
    overflow: 'hidden',
    color: theme.colors.ink,
    fontFamily: 'inherit',
    ...(glass.blur > 0
      ? {
          backdropFilter: `blur(${glass.blur}px) saturate(${Math.round(100 * glass.saturate)}%)`,
        }
      : {}),
  };

  return (
    <div ref={rootRef} data-testid="capture-panel" data-mode={mode} style={rootStyle}>
      <header
        onPointerDown={(event) => {
          if (!(event.target as HTMLElement).closest('button')) startWindowDrag();
        }}
        // Dragging the header moves the panel; it does not select the passage.
        onMouseDown={(event) => {
          if (!(event.target as HTMLElement).closest('button')) event.preventDefault();
        }}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 8,
          padding: '11px 14px',
          backgroundColor: withGlassAlpha(theme.colors.background, glass.head),
        }}
      >
        <BrandWordmark fontSize={17} color={theme.colors.ink} />
        <AiBadge className="capture-ai-badge" fill={theme.accentAt(7)} />
        <span style={{ flex: 1 }} />
        {isAuthenticated ? (
          <Button
            data-testid="capture-action"
            className={mode === 'capture' && actionEnabled && !busy ? 'capture-action-pulse' : undefined}
            disabled={!actionEnabled || busy}
            onPress={pressAction}
            style={{
              ...smallButton(theme.accentAt(1).fill, theme.accentAt(1).ink),
              opacity: actionEnabled ? 1 : 0.5,
            }}
          >
            {busy ? <Spinner size={12} /> : actionLabel}
          </Button>
        ) : null}
        {isAuthenticated ? (
          <SpeakButton
            text={mode === 'result' ? (lookup.analysedWord ?? '') : selectedWord}
            language={chooseSpeechLanguage([
              destination.textLanguage,
              destination.targetLanguage,
              result?.language,
              learner.targetLanguage,
            ])}
          />
        ) : (
          <Button
            onPress={() => {
              void focusMainWindow();
              onDismiss();
            }}
            style={smallButton('transparent', theme.colors.danger)}
          >
            {upper(t('signIn'))}
          </Button>
        )}
        <CloseButton onClose={onDismiss} style={smallButton(theme.colors.danger, theme.colors.danger)} />
      </header>
      <div
        style={{
          padding: `12px 14px ${mode === 'result' ? 14 : 12}px`,
          background: `linear-gradient(to bottom, ${b0} 0%, ${b40} 40%, ${b62} 62%, ${b100} 100%)`,
        }}
      >
        {mode === 'capture' ? (
          <>
            <TokenPicker
              tokens={tokens}
              selectedTokenIds={tokens
                .filter((token) => isTokenSelected(selection, token))
                .map((token) => token.id)}
              onToggle={lookup.toggleToken}
              variant="panel"
            />
            {analysisError && (
              <p style={{ color: theme.colors.danger, margin: '10px 0 0' }}>{analysisError}</p>
            )}
          </>
        ) : (
          result && (
            <>
              <CaptureResult
                analysis={result}
                word={lookup.analysedWord ?? undefined}
                layout="panel"
                activeSection={activeSection}
              />
              {saveStatus === 'queued' && (
                <p style={{ color: theme.colors.warning, margin: '10px 0 0' }}>
                  {t('analyzer.queuedMessage')}
                </p>
              )}
              {saveError && <p style={{ color: theme.colors.danger, margin: '10px 0 0' }}>{saveError}</p>}
            </>
          )
        )}
      </div>
      {mode === 'capture' && tokens.length > 0 && (
        <footer
          data-testid="capture-footer"
          style={{
            backgroundColor: theme.colors.backgroundSunken,
            borderBottomLeftRadius: 10,
            borderBottomRightRadius: 10,
            padding: '8px 14px',
            fontSize: 12,
            display: '-webkit-box',
            WebkitLineClamp: 2,
            WebkitBoxOrient: 'vertical',
            overflow: 'hidden',
          }}
        >
          {!isAuthenticated ? (
            <span style={{ color: theme.colors.warning }}>{t('loginRequired')}</span>
          ) : stateCopy.body ? (
            <span style={{ color: theme.colors.warning }}>{stateCopy.body}</span>
          ) : selectedCount > 0 ? (
            <span
              style={{
                opacity: selectedCount === MAX_SELECTED_TOKENS ? 0.55 : 0.35,
              }}
            >
              {`${selectedCount} / ${MAX_SELECTED_TOKENS}`}
            </span>
          ) : (
            <span style={{ opacity: 0.35 }}>
              {upper(t('analyzer.selectionHint', { max: MAX_SELECTED_TOKENS }))}
            </span>
          )}
        </footer>
      )}
      {mode === 'result' && (
        <Button
          data-testid="capture-save"
          disabled={!result || saveStatus !== 'idle' || save.isPending}
          onPress={() => lookup.saveWord()}
          style={{
            font: 'inherit',
            fontWeight: 700,
            fontSize: 12,
            padding: '10px 14px',
            backgroundColor: saveStatus === 'saved' ? theme.accentAt(0).fill : theme.colors.backgroundSunken,
            color: saveStatus === 'saved' ? theme.accentAt(0).ink : theme.colors.ink,
          }}
        >
          <span
            className={
              saveStatus === 'saved'
                ? 'capture-save-spring'
                : stream.data && saveStatus === 'idle' && !save.isPending
                  ? 'capture-save-pulse'
                  : undefined
            }
          >
            {save.isPending ? (
              <Spinner size={12} />
            ) : (
              `${saveStatus === 'saved' ? '\u2713 ' : ''}${saveLabel(t, saveStatus, destination.canChange, destination.targetLanguage, i18n.language)}`
            )}
          </span>
        </Button>
      )}
    </div>
  );
}
