// The capture road laid out as a page: the passage, the picked words, their analysis and the
// save, for the main window and a plain browser.
import { useTranslation } from "react-i18next";
import { useTheme } from "../foundation/design-system";
import { useLearningLanguages } from "../foundation/design-system/interaction";
import type { CaptureDestination } from "./capture-destination";
import "./capture-motion.css";
import { CaptureResult } from "./capture-result";
import { useCaptureStateCopy } from "./capture-state-copy";
import { failureText, saveLabel } from "./lookup-texts";
import { isTokenSelected, MAX_SELECTED_TOKENS } from "./selection";
import { chooseSpeechLanguage, SpeakButton } from "./speak-button";
import { TokenPicker } from "./token-picker";
import { useCaptureLookup } from "./use-capture-lookup";

const SAMPLE_SOURCE_TEXT =
  "The athlete's persistent effort finally paid off after years of hard work.";
const SAMPLE_INITIAL_WORD = "persistent";

export function CaptureStateNotice({
  destination,
}: {
  destination: CaptureDestination;
}) {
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
}

export function CaptureAnalyzer({
  sourceText = SAMPLE_SOURCE_TEXT,
  sourceUrl = null,
  initialWord = SAMPLE_INITIAL_WORD,
  onSaved,
}: CaptureAnalyzerProps) {
  const theme = useTheme();
  const { t } = useTranslation("share");
  const { t: tErrors } = useTranslation("errors");
  const learner = useLearningLanguages();
  const lookup = useCaptureLookup({
    sourceText,
    sourceUrl,
    wordFrom: "value",
    reuseFinishedResult: false,
    initialWord,
  });
  const {
    destination,
    tokens,
    selection,
    selectedWord,
    stream,
    result,
    save,
    saveStatus,
  } = lookup;
  const stateCopy = useCaptureStateCopy(destination);
  const isStale = result !== null && lookup.analysedWord !== selectedWord;
  const busy = stream.isStreaming || destination.isResolvingState;
  const selectedCount = selection.length;
  const speechLanguage = chooseSpeechLanguage([
    destination.textLanguage,
    destination.targetLanguage,
    result?.language,
    learner.targetLanguage,
  ]);

  const tapToken = (token: (typeof tokens)[number]) => {
    lookup.toggleToken(token);
    lookup.save.reset();
    lookup.setSaveStatus("idle");
  };

  const hasStateAction = stateCopy.action !== null;
  const actionEnabled = hasStateAction
    ? stateCopy.isActionable && !!selectedWord && !destination.isResolvingState
    : !!selectedWord && !stream.isStreaming;
  let actionLabel: string;
  if (hasStateAction) actionLabel = stateCopy.action!;
  else if (stream.error) actionLabel = t("analyzer.retryAnalyze");
  else actionLabel = t("analyzer.analyze");
  const pressAction = () => {
    if (hasStateAction) destination.resolveState(lookup.startAnalysis);
    else lookup.startAnalysis();
  };

  const analysisError = stream.error
    ? failureText(stream.error, tErrors, t("analyzer.analyzeError"))
    : null;
  const saveError =
    save.error && saveStatus === "idle"
      ? failureText(save.error, tErrors, t("analyzer.saveError"))
      : null;
  const saveIcon =
    saveStatus === "saved"
      ? "\u2713"
      : saveStatus === "queued"
        ? "\u2601"
        : "\u2691";

  return (
    <div
      data-testid="capture-analyzer"
      style={{
        display: "flex",
        flexDirection: "column",
        gap: 16,
        padding: "16px 16px 40px",
        overflowY: "auto",
      }}
    >
      <div
        style={{
          display: "flex",
          justifyContent: "space-between",
          fontSize: 11,
          fontWeight: 700,
        }}
      >
        <span style={{ opacity: 0.35 }}>{t("analyzer.sourceContext")}</span>
        {tokens.length > 0 && (
          <span
            style={{
              opacity: selectedCount === MAX_SELECTED_TOKENS ? 0.5 : 0.25,
            }}
          >
            {selectedCount > 0
              ? t("analyzer.selectionCount", {
                  selected: selectedCount,
                  max: MAX_SELECTED_TOKENS,
                })
              : t("analyzer.selectionHint", { max: MAX_SELECTED_TOKENS })}
          </span>
        )}
      </div>
      {tokens.length > 0 ? (
        <TokenPicker
          tokens={tokens}
          selectedTokenIds={tokens
            .filter((token) => isTokenSelected(selection, token))
            .map((token) => token.id)}
          onToggle={tapToken}
        />
      ) : (
        <p style={{ margin: 0 }}>{t("analyzer.noTextCaptured")}</p>
      )}
      <CaptureStateNotice destination={destination} />
      <div style={{ display: "flex", gap: 10 }}>
        <button
          type="button"
          data-testid="capture-action"
          disabled={!actionEnabled || busy}
          onClick={pressAction}
          style={{
            flex: 1,
            height: 48,
            border: "none",
            borderRadius: 10,
            font: "inherit",
            fontWeight: 700,
            cursor: "pointer",
            backgroundColor: theme.accentAt(1).fill,
            color: theme.accentAt(1).ink,
            opacity: actionEnabled ? 1 : 0.5,
          }}
        >
          {busy ? "\u2026" : actionLabel}
        </button>
        <SpeakButton
          text={selectedWord}
          language={speechLanguage}
          style={{ width: 56, height: 48, borderRadius: 10 }}
        />
      </div>
      {analysisError && (
        <p style={{ margin: 0, color: theme.colors.danger }}>{analysisError}</p>
      )}
      {result && (
        <div
          className="capture-result-enter"
          data-testid="capture-analyzer-result"
          data-stale={isStale}
          style={{ opacity: isStale ? 0.45 : 1 }}
        >
          <CaptureResult
            analysis={result}
            word={lookup.analysedWord ?? undefined}
            translationLanguage={learner.nativeLanguage}
          />
          {!isStale && (
            <div style={{ marginTop: 12 }}>
              <button
                type="button"
                data-testid="capture-save"
                disabled={saveStatus !== "idle" || save.isPending}
                onClick={() => lookup.saveWord(onSaved)}
                style={{
                  width: "100%",
                  height: 44,
                  border: "none",
                  borderRadius: 10,
                  font: "inherit",
                  fontWeight: 700,
                  cursor: "pointer",
                  backgroundColor:
                    saveStatus === "idle"
                      ? theme.colors.backgroundSunken
                      : theme.accentAt(0).fill,
                  color:
                    saveStatus === "idle"
                      ? theme.colors.ink
                      : theme.accentAt(0).ink,
                }}
              >
                <span
                  className={
                    stream.data && saveStatus === "idle" && !save.isPending
                      ? "capture-analyzer-save-pulse"
                      : undefined
                  }
                >
                  {save.isPending
                    ? "\u2026"
                    : `${saveIcon} ${saveLabel(t, saveStatus, destination.canChange, destination.targetLanguage)}`}
                </span>
              </button>
              {saveStatus === "queued" && (
                <p style={{ margin: "8px 0 0", color: theme.colors.warning }}>
                  {t("analyzer.queuedMessage")}
                </p>
              )}
              {saveError && (
                <p style={{ margin: "8px 0 0", color: theme.colors.danger }}>
                  {saveError}
                </p>
              )}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
