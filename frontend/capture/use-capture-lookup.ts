// The capture road's state for one text: its words, the picked run, the analysis stream and
// the save. The panel and the analyzer page drive it the same way and differ only in the
// options. The state belongs to one text: callers key their component by the text, so a new
// text starts from scratch with a fresh stream and save request.
import { useCallback, useMemo, useState } from 'react';
import type { LexiconAnalysis } from '../foundation/analysis/analysis-types';
import { useStreamAnalyzeLexicon } from '../foundation/analysis/use-stream-analyze';
import type { LearningProfile } from '../foundation/resources/account/learning-profiles';
import { API_URL } from '../foundation/config';
import { useCreateVocabularyMutation } from '../foundation/resources/words/words-mutations';
import { findTokenByValue, tokenizeSourceText, type SourceToken } from '../foundation/tokenizer';
import { useCaptureDestination } from './capture-destination';
import { clampContextWindow } from './context-window';
import type { SaveStatus } from './lookup-texts';
import { buildCreateVocabularyPayload } from './save-payload';
import { EMPTY_SELECTION, nextSelection, selectedTokens, type TokenSelection } from './selection';

type LookupMode = 'capture' | 'result';

interface CaptureLookupOptions {
  sourceText: string;
  sourceUrl: string | null;
  /** Which part of each token makes the selected word: the token as written, or its value. */
  wordFrom: 'text' | 'value';
  /** Picking the same words again shows their finished result without a new request. */
  reuseFinishedResult: boolean;
  /** The word selected alone for every new text, when the text has it. */
  initialWord?: string;
}

function initialSelection(tokens: readonly SourceToken[], initialWord: string | undefined): TokenSelection {
  const token = initialWord ? findTokenByValue(tokens, initialWord) : undefined;
  return token ? { start: Number(token.id), length: 1 } : EMPTY_SELECTION;
}

export function useCaptureLookup({
  sourceText,
  sourceUrl,
  wordFrom,
  reuseFinishedResult,
  initialWord,
}: CaptureLookupOptions) {
  const destination = useCaptureDestination(sourceText);
  const stream = useStreamAnalyzeLexicon(API_URL);
  const save = useCreateVocabularyMutation();
  const tokens = useMemo(() => tokenizeSourceText(sourceText), [sourceText]);

  const [selection, setSelection] = useState<TokenSelection>(() => initialSelection(tokens, initialWord));
  // Set by the back button; any new analysis shows its result again.
  const [pickingAgain, setPickingAgain] = useState(false);
  const [analysedWord, setAnalysedWord] = useState<string | null>(null);
  const [saveStatus, setSaveStatus] = useState<SaveStatus>('idle');

  const { reset: resetSave } = save;

  const selectedWord = selectedTokens(tokens, selection)
    .map((token) => token[wordFrom])
    .join(' ');

  const result: Partial<LexiconAnalysis> | null = stream.data ?? stream.partial;
  // A run that failed after its first partial results goes back to the words, where its
  // error shows and the look-up can be tried again.
  const failedMidway = !stream.data && !!stream.error;
  const mode: LookupMode = result && !pickingAgain && !failedMidway ? 'result' : 'capture';
  const backToPicking = useCallback(() => setPickingAgain(true), []);

  const toggleToken = useCallback((token: SourceToken) => {
    setSelection((current) => nextSelection(current, Number(token.id)));
  }, []);

  const currentProfile = destination.profile;
  // `profile` is the destination's profile when it has just changed (the text's language was
  // added); otherwise the one of this render.
  const startAnalysis = useCallback(
    (profile: LearningProfile | null = currentProfile) => {
      const profileId = profile?.id;
      if (!selectedWord || stream.isStreaming) return;
      setPickingAgain(false);
      if (reuseFinishedResult && selectedWord === analysedWord && stream.data) return;
      setAnalysedWord(selectedWord);
      setSaveStatus('idle');
      resetSave();
      stream
        .start({
          word: selectedWord,
          selectedText: clampContextWindow(sourceText, selectedWord),
          ...(profileId ? { profileId } : {}),
        })
        // The stream keeps its error for the screen to show.
        .catch(() => {});
    },
    [selectedWord, stream, reuseFinishedResult, analysedWord, resetSave, sourceText, currentProfile],
  );

  const saveWord = useCallback(
    (onSaved?: () => void) => {
      if (!stream.data || saveStatus !== 'idle' || save.isPending) return;
      save.mutate(buildCreateVocabularyPayload(stream.data, sourceText, destination.profile, sourceUrl), {
        onSuccess: (answer) => {
          setSaveStatus(answer.status);
          onSaved?.();
        },
      });
    },
    [stream.data, saveStatus, save, sourceText, destination.profile, sourceUrl],
  );

  return {
    destination,
    tokens,
    selection,
    setSelection,
    selectedWord,
    toggleToken,
    mode,
    backToPicking,
    analysedWord,
    result,
    stream,
    startAnalysis,
    save,
    saveStatus,
    setSaveStatus,
    saveWord,
  };
}
