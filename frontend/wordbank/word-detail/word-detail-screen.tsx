// One saved word whole: the page `vocabulary/[id]` and the panel beside the word list in the
// wide layout, with the same head, section stack and report sheet.
import { memo, useCallback, useMemo, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams, useSearchParams } from 'react-router';
import { isDesktopShell } from '../../bridge/desktop-shell';
import { notifyAction } from '../../bridge/native-dialogs';
import { PLATFORM_LABELS } from '../../foundation/capture-sources';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import { AppBottomSheet, contentColumnStyle, useTheme, useThemeLayout } from '../../foundation/design-system';
import { HelpGuideTour, useHelpGuide } from '../../foundation/help-guide/help-guide';
import {
  VOCABULARY_DETAIL_TOUR_CODE,
  VOCABULARY_DETAIL_TOUR_STEPS,
} from '../../foundation/design-system/help-guide-tours';
import { useLearningLanguages } from '../../foundation/resources/account/preferences';
import { SPEECH_LOCALES, useSpeak, type SpeechLanguage } from '../../foundation/design-system/speech';
import { useWordLog } from '../../foundation/resources/practice/practice-queries';
import {
  useUserVocabulary,
  useUserVocabularyByVocabularyId,
  useVocabularyContextLabel,
} from '../../foundation/resources/words/words-queries';
import type { UserVocabulary } from '../../foundation/resources/words/words-records';
import { ReportIssueSheet } from '../report/report-issue-sheet';
import { shareVocabularyLink } from '../../foundation/share/share-links';
import { Spinner } from '../../foundation/design-system/spinner';
import { WordHeader } from './word-header';
import {
  captureNoteOf,
  composePlural,
  footerText,
  metadataLine,
  reportTargetOf,
  translationOf,
  type WordReportIssue,
} from './word-detail-model';
import { WordSectionStack } from './word-section-stack';

/** Shares a saved word by its id; a failure to make the link is told to the learner. */
export function useShareWord() {
  const { t } = useTranslation('vocabulary');
  const { t: errorText } = useTranslation('errors');
  return useCallback(
    async (userVocabularyId: string, word: string) => {
      try {
        await shareVocabularyLink(userVocabularyId, word);
      } catch (failure) {
        notifyAction({
          title: t('card.shareFailedTitle'),
          message: resolveErrorMessage(toApiError(failure), errorText),
        });
      }
    },
    [t, errorText],
  );
}

function useWordActions(userVocabularyId: string, word: string) {
  const shareWord = useShareWord();
  const share = useCallback(() => shareWord(userVocabularyId, word), [shareWord, userVocabularyId, word]);
  return { share };
}

const speechLanguageOf = (language: string | null | undefined): SpeechLanguage =>
  language && Object.hasOwn(SPEECH_LOCALES, language) ? (language as SpeechLanguage) : 'en';

function NotFound() {
  const theme = useTheme();
  return (
    <div style={{ flex: 1, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: 24 }}>
      <p style={{ color: theme.colors.ink, opacity: 0.7, fontFamily: theme.fonts.base, textAlign: 'center' }}>
        Couldn’t find this word.
      </p>
    </div>
  );
}

function Loading() {
  const theme = useTheme();
  return (
    <div style={{ flex: 1, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: 40 }}>
      <Spinner size={28} color={theme.colors.ink} />
    </div>
  );
}

type Placement = 'page-wide' | 'page-narrow' | 'panel';

interface WordDetailBodyProps {
  entry: UserVocabulary;
  placement: Placement;
  registerStack?: (element: Element | null) => void;
  onDragActiveChange?: (active: boolean) => void;
}

/** The head and the stack of one word, and its report sheet. */
function WordDetailBody({ entry, placement, registerStack, onDragActiveChange }: WordDetailBodyProps) {
  const theme = useTheme();
  const navigate = useNavigate();
  const { i18n } = useTranslation('vocabulary');
  const interfaceLanguage = i18n.language;
  const word = entry.vocabulary;
  const lemma = word?.lemma ?? '';
  const { nativeLanguage } = useLearningLanguages();
  const contextLabel = useVocabularyContextLabel();
  const { data: log } = useWordLog(entry.vocabularyId);
  const { speak, isSpeaking } = useSpeak(speechLanguageOf(word?.language));
  const { share } = useWordActions(entry.id, lemma);
  const [report, setReport] = useState<{ open: boolean; issue?: WordReportIssue }>({ open: false });

  const translation = translationOf(word, nativeLanguage);
  const metadata = footerText(
    metadataLine(
      word,
      word?.context ? contextLabel(word.context, word.language ?? undefined) : '',
      interfaceLanguage,
    ),
    word?.language ?? undefined,
    interfaceLanguage,
  );
  const captureNote = useMemo(
    () => captureNoteOf(entry, PLATFORM_LABELS, interfaceLanguage),
    [entry, interfaceLanguage],
  );
  const isPanel = placement === 'panel';
  const showShare = isPanel || placement === 'page-wide' || isDesktopShell();

  const header = (
    <WordHeader
      word={lemma}
      phonetic={word?.ipa ?? ''}
      article={word?.articleForm || null}
      plural={composePlural(word?.pluralArticleForm, word?.pluralForm)}
      onPressPronunciation={() => speak(lemma)}
      isSpeaking={isSpeaking}
      onPressShare={showShare ? () => void share() : undefined}
      large={isPanel}
    />
  );
  const stack = (
    <div ref={registerStack} style={{ flex: 1 }}>
      <WordSectionStack
        definition={word?.definition ?? ''}
        translation={translation.translation}
        translationDefinition={translation.definition}
        sourceText={word?.sourceText ?? ''}
        examples={word?.examples ?? []}
        synonyms={word?.synonyms ?? []}
        opposites={word?.opposites ?? []}
        metadataText={metadata}
        wordLog={log && log.reviews.length > 0 ? log : null}
        captureNote={captureNote}
        onPressReport={(issue) => setReport({ open: true, issue })}
        showBack={!isPanel}
        onBack={() => void navigate(-1)}
        onDragActiveChange={onDragActiveChange}
      />
    </div>
  );
  const sheet = (
    <AppBottomSheet
      visible={report.open}
      onClose={() => setReport((state) => ({ ...state, open: false }))}
      snapPoints={['92%']}
      label="Report"
    >
      {report.open && (
        <ReportIssueSheet
          key={report.issue ?? 'none'}
          target={reportTargetOf(entry)}
          initialIssue={report.issue}
          onDismiss={() => setReport((state) => ({ ...state, open: false }))}
        />
      )}
    </AppBottomSheet>
  );

  const rowStyle: CSSProperties =
    placement === 'page-wide'
      ? {
          display: 'flex',
          gap: 32,
          maxWidth: 1080,
          width: '100%',
          margin: '0 auto',
          alignItems: 'flex-start',
        }
      : { ...contentColumnStyle, display: 'flex', flexDirection: 'column' };
  return (
    <div data-testid="word-detail" data-word-id={entry.id} style={{ color: theme.colors.ink }}>
      {placement === 'page-wide' ? (
        <div style={rowStyle}>
          <div style={{ flex: 1 }}>{header}</div>
          <div style={{ flex: 1.4 }}>{stack}</div>
        </div>
      ) : (
        <div style={isPanel ? { display: 'flex', flexDirection: 'column' } : rowStyle}>
          {header}
          <div style={{ height: 20 }} />
          {stack}
        </div>
      )}
      {sheet}
    </div>
  );
}

/** The page of one word, by saved-word id, or by shared entry id with `?by=vocabulary`. */
export function WordDetailScreen() {
  const theme = useTheme();
  const layout = useThemeLayout();
  const params = useParams();
  const [search] = useSearchParams();
  const id = params.id || undefined;
  const byVocabulary = search.get('by') === 'vocabulary';
  const saved = useUserVocabulary(byVocabulary ? undefined : id);
  const shared = useUserVocabularyByVocabularyId(byVocabulary ? id : undefined);
  const query = byVocabulary ? shared : saved;
  const guide = useHelpGuide(VOCABULARY_DETAIL_TOUR_CODE);
  const { ref: scrollRef, onScroll: followScroll } = guide.scrollProps;

  let content;
  if (query.isPending && id) content = <Loading />;
  else if (query.isError || !query.data) content = <NotFound />;
  else {
    content = (
      <WordDetailBody
        entry={query.data}
        placement={layout.isTablet ? 'page-wide' : 'page-narrow'}
        registerStack={guide.register('stack')}
      />
    );
  }
  return (
    <div
      ref={scrollRef}
      onScroll={followScroll}
      style={{
        flex: 1,
        minHeight: 0,
        overflowY: 'auto',
        display: 'flex',
        flexDirection: 'column',
        padding: `24px ${layout.pageHorizontalPadding}px 0`,
        backgroundColor: theme.colors.background,
      }}
    >
      {content}
      <HelpGuideTour guide={guide} tour="vocabulary" steps={VOCABULARY_DETAIL_TOUR_STEPS} />
    </div>
  );
}

export interface WordDetailPanelProps {
  /** The saved word's id (the selected row). */
  vocabularyId: string;
  registerTourTarget: (element: Element | null) => void;
  measureTourTarget?: () => void;
}

/** The word beside the list in the wide layout (built again only when its word changes). */
export const WordDetailPanel = memo(function WordDetailPanel({
  vocabularyId,
  registerTourTarget,
  measureTourTarget,
}: WordDetailPanelProps) {
  const { data, isPending, isError } = useUserVocabulary(vocabularyId);
  const [dragging, setDragging] = useState(false);
  if (isPending) return <Loading />;
  if (isError || !data) return <NotFound />;
  return (
    <div
      data-testid="word-detail-panel"
      onScroll={measureTourTarget}
      style={{
        height: '100%',
        overflowY: dragging ? 'hidden' : 'auto',
        overscrollBehavior: 'none',
        scrollbarWidth: 'none',
        padding: '44px 0 24px',
        boxSizing: 'border-box',
      }}
    >
      <WordDetailBody
        key={data.id}
        entry={data}
        placement="panel"
        registerStack={registerTourTarget}
        onDragActiveChange={setDragging}
      />
    </div>
  );
});
