// The capture road laid out as a page: the passage, the picked words, their analysis and the
// save, for the main window and a plain browser.
import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { BrandWordmark, Button, useTheme } from '../foundation/design-system';
import { useLearningLanguages } from '../foundation/resources/account/preferences';
import type { CaptureDestination } from './capture-destination';
import './capture-motion.css';
import { CaptureResult } from './capture-result';
import { useCaptureStateCopy } from './capture-state-copy';
import { failureText, saveLabel } from './lookup-texts';
import { isTokenSelected, MAX_SELECTED_TOKENS } from './selection';
import { Spinner } from '../foundation/design-system/spinner';
import { AiBadge, CloseButton } from './header-parts';
import { chooseSpeechLanguage, SpeakButton } from './speak-button';
import { TokenPicker } from './token-picker';
import { useCaptureLookup } from './use-capture-lookup';

const SAMPLE_SOURCE_TEXT = "The athlete's persistent effort finally paid off after years of hard work.";
const SAMPLE_INITIAL_WORD = 'persistent';

function CaptureStateNotice({ destination }: { destination: CaptureDestination }) {
  const theme = useTheme();
  const { body } = useCaptureStateCopy(destination);
  if (!body) return null;
  return (
    <div
      data-testid="capture-state-notice"
      style={{
        backgroundColor: theme.colors.background,
        border: `1px solid ${theme.colors.warning}`,
        borderRadius: 10,
        padding: 16,
      }}
    >
      <p style={{ margin: 0, fontSize: 12, opacity: 0.6 }}>{body}</p>
    </div>
  );
}

interface CaptureAnalyzerProps {
  sourceText?: string;
  sourceUrl?: string | null;
  initialWord?: string;
  onSaved?: () => void;
  /** Lays the analyzer out as a sheet with a header row of its own. */
  showHeader?: boolean;
  onClose?: () => void;
}

/** The save button's mark while the word waits to be saved, or to reach the service. */
function SaveStateIcon({ shape }: { shape: 'bookmark' | 'cloud' }) {
  return (
    <svg
      aria-hidden="true"
      width="14"
      height="14"
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="2.2"
      strokeLinecap="round"
      strokeLinejoin="round"
      style={{ display: 'inline-block', verticalAlign: '-2px' }}
    >
      {shape === 'bookmark' ? (
        <path d="M6 3h12v18l-6-4.5L6 21z" />
      ) : (
        <>
          <path d="M7 18a4.5 4.5 0 0 1-.6-8.96A6 6 0 0 1 18 8.5a4.5 4.5 0 0 1-1 9.5" />
          <path d="M12 20v-8m-3 3 3-3 3 3" />
        </>
      )}
    </svg>
  );
}

export function CaptureAnalyzer({
  sourceText = SAMPLE_SOURCE_TEXT,
  sourceUrl = null,
  initialWord = SAMPLE_INITIAL_WORD,
  onSaved,
  showHeader = false,
  onClose,
}: CaptureAnalyzerProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('share');
  const { t: tErrors } = useTranslation('errors');
  const learner = useLearningLanguages();
  const lookup = useCaptureLookup({
    sourceText,
    sourceUrl,
    wordFrom: 'value',
    reuseFinishedResult: false,
    initialWord,
  });
  const { destination, tokens, selection, selectedWord, stream, result, save, saveStatus, mode } = lookup;
  const stateCopy = useCaptureStateCopy(destination);
  const isStale = result !== null && lookup.analysedWord !== selectedWord;
  const busy = stream.isStreaming || destination.isResolvingState;
  const selectedCount = selection.length;
  const showsResult = showHeader && mode === 'result' && result !== null;
  const spokenWord = showsResult ? (lookup.analysedWord ?? '') : selectedWord;
  const speechLanguage = chooseSpeechLanguage([
    destination.textLanguage,
    destination.targetLanguage,
    result?.language,
    learner.targetLanguage,
  ]);

  const tapToken = (token: (typeof tokens)[number]) => {
    lookup.toggleToken(token);
    lookup.save.reset();
    lookup.setSaveStatus('idle');
  };

  const analyzeLabel = stream.error ? t('analyzer.retryAnalyze') : t('analyzer.analyze');
  const hasStateAction = stateCopy.action !== null;
  const actionEnabled = hasStateAction
    ? stateCopy.isActionable && !!selectedWord && !destination.isResolvingState
    : !!selectedWord && !stream.isStreaming;
  let actionLabel: string;
  if (hasStateAction) actionLabel = stateCopy.action!;
  else actionLabel = analyzeLabel;
  const pressAction = () => {
    if (hasStateAction) destination.resolveState(lookup.startAnalysis);
    else lookup.startAnalysis();
  };

  const analysisError = stream.error ? failureText(stream.error, tErrors, t('analyzer.analyzeError')) : null;
  const saveError =
    save.error && saveStatus === 'idle' ? failureText(save.error, tErrors, t('analyzer.saveError')) : null;
  const saveIcon =
    saveStatus === 'saved' ? (
      '\u2713'
    ) : (
      <SaveStateIcon shape={saveStatus === 'queued' ? 'cloud' : 'bookmark'} />
    );

  const selectionLine = tokens.length > 0 && (
    <span
      style={{
        opacity: selectedCount === MAX_SELECTED_TOKENS ? 0.5 : 0.25,
      }}
    >
      {selectedCount > 0
        ? t('analyzer.selectionCount', {
            selected: selectedCount,
            max: MAX_SELECTED_TOKENS,
          })
        : t('analyzer.selectionHint', { max: MAX_SELECTED_TOKENS })}
    </span>
  );

  const tokenBlock =
    tokens.length > 0 ? (
      <TokenPicker
        tokens={tokens}
        selectedTokenIds={tokens
          .filter((token) => isTokenSelected(selection, token))
          .map((token) => token.id)}
        onToggle={tapToken}
      />
    ) : (
      <p style={{ margin: 0 }}>{t('analyzer.noTextCaptured')}</p>
    );

  const errorLine = analysisError && <p style={{ margin: 0, color: theme.colors.danger }}>{analysisError}</p>;

  const resultBlock = result && (
    <div
      className="capture-result-enter"
      data-testid="capture-analyzer-result"
      data-stale={isStale}
      style={{ opacity: isStale ? 0.45 : 1 }}
    >
      <CaptureResult analysis={result} word={lookup.analysedWord ?? undefined} />
      {!isStale && (
        <div style={{ marginTop: 12 }}>
          <Button
            data-testid="capture-save"
            className={saveStatus === 'idle' ? 'capture-press' : 'capture-save-spring'}
            disabled={saveStatus !== 'idle' || save.isPending}
            onPress={() => lookup.saveWord(onSaved)}
            style={{
              width: '100%',
              height: 44,
              borderRadius: 10,
              font: 'inherit',
              fontWeight: 700,
              backgroundColor: saveStatus === 'idle' ? theme.colors.backgroundSunken : theme.accentAt(0).fill,
              color: saveStatus === 'idle' ? theme.colors.ink : theme.accentAt(0).ink,
            }}
          >
            <span
              className={
                stream.data && saveStatus === 'idle' && !save.isPending
                  ? 'capture-analyzer-save-pulse'
                  : undefined
              }
            >
              {save.isPending ? (
                <Spinner size={16} />
              ) : (
                <>
                  {saveIcon}{' '}
                  {saveLabel(t, saveStatus, destination.canChange, destination.targetLanguage, i18n.language)}
                </>
              )}
            </span>
          </Button>
          {saveStatus === 'queued' && (
            <p style={{ margin: '8px 0 0', color: theme.colors.warning }}>{t('analyzer.queuedMessage')}</p>
          )}
          {saveError && <p style={{ margin: '8px 0 0', color: theme.colors.danger }}>{saveError}</p>}
        </div>
      )}
    </div>
  );

  if (showHeader) {
    const headerButton = (fill: string, ink: string): CSSProperties => ({
      minWidth: 42,
      height: 34,
      padding: '0 10px',
      border: 'none',
      borderRadius: 8,
      font: 'inherit',
      fontSize: 12,
      fontWeight: 700,
      cursor: 'pointer',
      backgroundColor: fill,
      color: ink,
    });
    const canAnalyze = !!selectedWord && !stream.isStreaming;
    return (
      <div
        data-testid="capture-analyzer"
        data-mode={showsResult ? 'result' : 'capture'}
        style={{ display: 'flex', flexDirection: 'column' }}
      >
        <header
          style={{
            display: 'flex',
            alignItems: 'center',
            gap: 8,
            padding: '12px 16px',
          }}
        >
          <BrandWordmark fontSize={18} color={theme.colors.ink} />
          <AiBadge
            className="capture-sheet-badge"
            fill={{
              fill: theme.colors.danger,
              ink: theme.inkOn(theme.colors.danger),
            }}
          />
          <span style={{ flex: 1 }} />
          {!showsResult && (
            <Button
              data-testid="capture-action"
              className={canAnalyze ? 'capture-action-pulse' : undefined}
              disabled={!canAnalyze}
              onPress={() => lookup.startAnalysis()}
              style={{
                ...headerButton(theme.colors.warning, theme.inkOn(theme.colors.warning)),
                opacity: selectedWord ? 1 : 0.5,
              }}
            >
              {stream.isStreaming ? <Spinner size={12} /> : `${analyzeLabel} \u2192`}
            </Button>
          )}
          {showsResult && (
            <Button
              aria-label="back"
              data-testid="capture-back"
              onPress={lookup.backToPicking}
              style={headerButton(theme.accentAt(1).fill, theme.accentAt(1).ink)}
            >
              {'\u2190'}
            </Button>
          )}
          <SpeakButton
            text={spokenWord}
            language={speechLanguage}
            style={{ width: 42, height: 34, borderRadius: 8 }}
          />
          {onClose && (
            <CloseButton onClose={onClose} style={headerButton(theme.colors.danger, theme.colors.danger)} />
          )}
        </header>
        <div
          style={{
            display: 'flex',
            flexDirection: 'column',
            gap: 16,
            padding: '8px 16px 24px',
          }}
        >
          {showsResult ? (
            resultBlock
          ) : (
            <>
              {tokenBlock}
              <CaptureStateNotice destination={destination} />
              {errorLine}
              {selectionLine && (
                <div style={{ textAlign: 'center', fontSize: 11, fontWeight: 700 }}>{selectionLine}</div>
              )}
            </>
          )}
        </div>
      </div>
    );
  }

  return (
    <div
      data-testid="capture-analyzer"
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 16,
        padding: '16px 16px 40px',
        overflowY: 'auto',
      }}
    >
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          fontSize: 11,
          fontWeight: 700,
        }}
      >
        <span style={{ opacity: 0.35 }}>{t('analyzer.sourceContext')}</span>
        {selectionLine}
      </div>
      {tokenBlock}
      <CaptureStateNotice destination={destination} />
      <div style={{ display: 'flex', gap: 10 }}>
        <Button
          data-testid="capture-action"
          disabled={!actionEnabled || busy}
          onPress={pressAction}
          style={{
            flex: 1,
            height: 48,
            borderRadius: 10,
            font: 'inherit',
            fontWeight: 700,
            backgroundColor: theme.accentAt(1).fill,
            color: theme.accentAt(1).ink,
            opacity: actionEnabled ? 1 : 0.5,
          }}
        >
          {busy ? <Spinner size={16} /> : actionLabel}
        </Button>
        <SpeakButton
          text={selectedWord}
          language={speechLanguage}
          style={{ width: 56, height: 48, borderRadius: 10 }}
        />
      </div>
      {errorLine}
      {resultBlock}
    </div>
  );
}
