// The word-bank tab: the learner's saved words page by page, narrowed by the filters and a
// search over the loaded pages, as cards (narrow windows) or rows beside the word's detail
// (wide windows); the phrase and dialogue decks share its segmented control.
import {
  lazy,
  Suspense,
  useCallback,
  useDeferredValue,
  useEffect,
  useMemo,
  useState,
  type ReactNode,
} from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useShallow } from 'zustand/react/shallow';
import { isDesktopShell } from '../../bridge/desktop-shell';
import { resolveErrorMessage, toApiError } from '../../foundation/api/api-error';
import {
  EmptyState,
  TABLET_PAGE_TOP_PADDING,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import { hasActiveTokens } from '../../foundation/design-system/filter-chips';
import { FilterPopover, FilterSheet, type Point } from '../../foundation/design-system/filter-panels';
import { HelpGuideTour, useHelpGuide } from '../../foundation/help-guide/help-guide';
import {
  VOCABULARY_EMPTY_TOUR_STEPS,
  VOCABULARY_TOUR_CODE,
  VOCABULARY_TOUR_STEPS,
} from '../../foundation/design-system/help-guide-tours';
import { PuzzleStage } from '../../foundation/design-system/puzzle-stage';
import { TAB_BAR_HEIGHT } from '../../foundation/navigation/tab-metrics';
import {
  useUserVocabularyList,
  useUserVocabularyListLoadingMore,
  useVocabularyContextLabel,
  useVocabularyStatsFollowingList,
} from '../../foundation/resources/words/words-queries';
import { useVocabularySelectionStore } from '../../foundation/stores/vocabulary-selection-store';
import { SelectionBar } from '../filters/selection-bar';
import { useVocabularyFilterGroups } from '../filters/use-vocabulary-filter-groups';
import { useBulkDelete, useRemoveWord } from '../filters/use-word-removal';
import { WordBankFilterBar, WordBankToolbar } from '../filters/word-bank-toolbar';
import { ExportSheet } from '../export/export-sheet';
import { useShareWord, WordDetailPanel } from '../word-detail/word-detail-screen';
import { DeckSwitch, type Deck } from './deck-switch';
import { SaveWordsHowTo } from './save-words-how-to';
import { Spinner } from '../../foundation/design-system/spinner';
import { useEndSelectionOnProfileChange, useWordBankRoute } from './use-word-bank-route';
import { VirtualList } from './virtual-list';
import { useWordBankRows } from './use-word-bank-rows';
import { WordBankItem } from './word-bank-item';
import { resolveSelectedId, rowTexts, type WordBankRow } from './word-bank-row';
import { buildWordRoute } from '../../foundation/navigation/addresses';

const LIST_COLUMN_WIDTH = 384;
const CARD_ESTIMATE = 84;
const ROW_ESTIMATE = 78;
const BOTTOM_PADDING = TAB_BAR_HEIGHT + 24;
const NOTHING_SELECTED: WordBankRow[] = [];
const rowKey = (row: WordBankRow) => row.id;

// The phrase and dialogue decks load when first shown, or once the words are on screen, so the
// words' first page waits for none of their code.
const loadPhrasesDeck = () => import('../phrasebook/phrases-deck-page');
const loadOtherDeck = () => import('./other-decks');
const PhrasesDeckPage = lazy(async () => ({ default: (await loadPhrasesDeck()).PhrasesDeckPage }));
const OtherDeck = lazy(async () => ({ default: (await loadOtherDeck()).OtherDeck }));

export function WordBankScreen() {
  const theme = useTheme();
  const layout = useThemeLayout();
  const isWide = layout.isTablet;
  const navigate = useNavigate();
  const { t, i18n } = useTranslation('vocabulary');
  const { t: errorText } = useTranslation('errors');

  const [deck, setDeck] = useState<Deck>('words');
  const [search, setSearch] = useState('');
  const [selectedWordId, setSelectedWordId] = useState<string | null>(null);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [exportOpen, setExportOpen] = useState(false);
  const [popover, setPopover] = useState<{ groupId: string; anchor: Point } | null>(null);

  useWordBankRoute({ onDeck: setDeck, onSelectWord: setSelectedWordId });
  useEndSelectionOnProfileChange();

  const list = useUserVocabularyList();
  const contextLabel = useVocabularyContextLabel();
  const { groups, reset, totalWords } = useVocabularyFilterGroups();
  useVocabularyStatsFollowingList(list.data?.pages, totalWords);
  const selection = useVocabularySelectionStore(
    useShallow((state) => ({
      isSelectionModeActive: state.isSelectionModeActive,
      selected: state.selectedCardIds,
      enterSelectionMode: state.enterSelectionMode,
      toggleCardSelection: state.toggleCardSelection,
    })),
  );
  const removeWord = useRemoveWord();
  const shareWord = useShareWord();
  const shareRow = useCallback((row: WordBankRow) => void shareWord(row.id, row.word), [shareWord]);
  const bulkDelete = useBulkDelete();
  const guide = useHelpGuide(VOCABULARY_TOUR_CODE);

  const language = i18n.language;
  // The field shows each keystroke at once; the list follows as soon as it can.
  const listSearch = useDeferredValue(search);
  const rows = useWordBankRows(list.data?.pages, listSearch, { interfaceLanguage: language, contextLabel });
  const selectedIds = selection.selected;
  // The selection bar's ids and the export's rows are only made while there is a selection.
  const rowIds = useMemo(
    () => (selection.isSelectionModeActive ? rows.map((row) => row.id) : []),
    [rows, selection.isSelectionModeActive],
  );
  // The export takes the selected words that are visible, in list order.
  const exportRows = useMemo(
    () => (selectedIds.size > 0 ? rows.filter((row) => selectedIds.has(row.id)) : NOTHING_SELECTED),
    [rows, selectedIds],
  );
  const searching = listSearch.trim() !== '';
  const narrowed = searching || hasActiveTokens(groups);
  const shownWordId = isWide ? resolveSelectedId(selectedWordId, rows) : null;

  const { isSelectionModeActive, toggleCardSelection, enterSelectionMode } = selection;
  const selectWord = useCallback(
    (id: string) => (isSelectionModeActive ? toggleCardSelection(id) : enterSelectionMode(id)),
    [isSelectionModeActive, toggleCardSelection, enterSelectionMode],
  );
  const openWord = useCallback(
    (id: string) => navigate(buildWordRoute(false, { attachmentId: id })),
    [navigate],
  );
  const pressRow = useCallback(
    (id: string) => (isSelectionModeActive ? toggleCardSelection(id) : setSelectedWordId(id)),
    [isSelectionModeActive, toggleCardSelection],
  );
  // The help guide's targets keep their functions, so the rows and the detail are not rebuilt.
  const { register: registerTarget, measure: measureTarget } = guide;
  const registerFirst = useMemo(() => registerTarget('swipe'), [registerTarget]);
  const registerStack = useMemo(() => registerTarget('stack'), [registerTarget]);
  const measureStack = useMemo(() => measureTarget('stack'), [measureTarget]);
  const closeExport = useCallback(() => setExportOpen(false), []);
  const texts = useMemo(() => rowTexts(t), [t]);
  const clearAll = useCallback(() => {
    reset();
    setSearch('');
  }, [reset]);

  const wordsShown = !list.isPending;
  useEffect(() => {
    if (!wordsShown) return;
    void loadPhrasesDeck();
    void loadOtherDeck();
  }, [wordsShown]);

  // Asking while a page is on its way does nothing (the page is not asked for again). The
  // screen reads nothing of the fetch itself (its spinner does), so asking for a page renders
  // none of it.
  const { hasNextPage, fetchNextPage } = list;
  const onEndReached = useCallback(() => {
    if (hasNextPage) void fetchNextPage({ cancelRefetch: false });
  }, [hasNextPage, fetchNextPage]);

  const deckSwitch = <DeckSwitch deck={deck} onChange={setDeck} fill={!isWide} />;
  const counts = { resultCount: rows.length, totalWords };
  const header = (
    <div ref={guide.register('filters')}>
      {isWide ? (
        <div>
          {deckSwitch}
          <WordBankToolbar
            searchValue={search}
            onSearchChange={setSearch}
            groups={groups}
            onOpenGroup={(groupId, anchor) => setPopover({ groupId, anchor })}
            {...counts}
          />
        </div>
      ) : (
        <div style={{ paddingTop: 12 }}>
          <div className="mx-4" style={{ display: 'flex', flexDirection: 'column' }}>
            {deckSwitch}
          </div>
          <WordBankFilterBar
            searchValue={search}
            onSearchChange={setSearch}
            groups={groups}
            onReset={reset}
            onOpenSheet={() => setSheetOpen(true)}
            {...counts}
          />
        </div>
      )}
      {isSelectionModeActive && (
        <SelectionBar
          allIds={rowIds}
          onExportPress={() => setExportOpen(true)}
          onDeletePress={bulkDelete.remove}
          isDeleting={bulkDelete.isDeleting}
        />
      )}
    </div>
  );

  let empty: ReactNode;
  if (list.isPending) {
    empty = (
      <div style={{ display: 'flex', justifyContent: 'center', padding: '40px 0' }}>
        <Spinner size={28} color={theme.colors.ink} />
      </div>
    );
  } else if (list.isError) {
    empty = (
      <EmptyState
        tone="error"
        icon="triangle-exclamation"
        message={resolveErrorMessage(toApiError(list.error), errorText)}
      />
    );
  } else if (narrowed) {
    empty = (
      <div style={{ padding: '40px 0' }}>
        <EmptyState
          icon={searching ? 'magnifying-glass' : 'sliders'}
          message={searching ? t('list.emptySearch') : t('list.emptyFiltered')}
          actionLabel={t('filter.reset')}
          onPressAction={clearAll}
        />
      </div>
    );
  } else {
    empty = <SaveWordsHowTo ref={guide.register('howTo')} />;
  }
  const isEmptyBank = !list.isPending && !list.isError && rows.length === 0 && !narrowed;

  // The same function while only the rows change (a page arriving): the list then keeps the
  // elements of the rows it already shows.
  const renderItem = useCallback(
    (row: WordBankRow, index: number) => (
      <WordBankItem
        row={row}
        index={index}
        isWide={isWide}
        isShown={row.id === shownWordId}
        isSelectionModeActive={isSelectionModeActive}
        isChecked={selectedIds.has(row.id)}
        longPressSelects={isDesktopShell()}
        register={index === 0 ? registerFirst : undefined}
        onPress={pressRow}
        onOpen={openWord}
        onSelect={selectWord}
        onRemove={removeWord}
        onShare={shareRow}
        texts={texts}
        interfaceLanguage={language}
      />
    ),
    [
      isWide,
      shownWordId,
      isSelectionModeActive,
      selectedIds,
      registerFirst,
      pressRow,
      openWord,
      selectWord,
      removeWord,
      shareRow,
      texts,
      language,
    ],
  );

  const filterChooser = isWide ? (
    <FilterPopover
      visible={popover !== null}
      onClose={() => setPopover(null)}
      groups={groups.filter((group) => group.id === popover?.groupId)}
      onReset={reset}
      resetLabel={t('filter.reset')}
      doneLabel={t('filter.done')}
      anchor={popover?.anchor ?? null}
    />
  ) : (
    <FilterSheet
      visible={sheetOpen}
      onClose={() => setSheetOpen(false)}
      groups={groups}
      onReset={reset}
      title={t('filter.sheetTitle')}
      resetLabel={t('filter.reset')}
      doneLabel={t('filter.done')}
      bottomInset={TAB_BAR_HEIGHT}
    />
  );

  if (deck !== 'words') {
    return (
      <Suspense fallback={null}>
        {deck === 'phrases' ? (
          <PhrasesDeckPage isWide={isWide}>{deckSwitch}</PhrasesDeckPage>
        ) : (
          <OtherDeck deck={deck} isWide={isWide}>
            {deckSwitch}
          </OtherDeck>
        )}
      </Suspense>
    );
  }

  const wordList = (
    <VirtualList
      key={isWide ? 'master' : 'list'}
      items={rows}
      keyOf={rowKey}
      estimateSize={isWide ? ROW_ESTIMATE : CARD_ESTIMATE}
      renderItem={renderItem}
      header={header}
      headerStyle={{ backgroundColor: theme.colors.background }}
      empty={empty}
      footer={<NextPageSpinner />}
      expectedCount={searching || !hasNextPage ? undefined : list.data?.pages.at(-1)?.pagination.total}
      bottomPadding={BOTTOM_PADDING}
      onEndReached={onEndReached}
      scrollRef={guide.scrollProps.ref}
      onScroll={guide.scrollProps.onScroll}
    />
  );

  return (
    <PuzzleStage ready={!list.isPending}>
      <div
        data-testid="word-bank"
        style={{ flex: 1, minHeight: 0, display: 'flex', backgroundColor: theme.colors.background }}
      >
        {isWide ? (
          <div
            style={{
              flex: 1,
              minHeight: 0,
              display: 'flex',
              gap: 24,
              padding: `${TABLET_PAGE_TOP_PADDING}px ${layout.pageHorizontalPadding}px 0`,
            }}
          >
            <div
              ref={guide.register('adding')}
              style={{ width: LIST_COLUMN_WIDTH, flexShrink: 0, minHeight: 0, display: 'flex' }}
            >
              {wordList}
            </div>
            {/* The word's detail goes beside the list, from its first 6 px down. */}
            <div
              data-selected-word={shownWordId ?? undefined}
              style={{ flex: 1, minWidth: 0, minHeight: 0, paddingTop: 6 }}
            >
              {shownWordId && (
                <WordDetailPanel
                  vocabularyId={shownWordId}
                  registerTourTarget={registerStack}
                  measureTourTarget={measureStack}
                />
              )}
            </div>
          </div>
        ) : (
          <div ref={guide.register('adding')} style={{ flex: 1, minHeight: 0, display: 'flex' }}>
            {wordList}
          </div>
        )}
      </div>
      {filterChooser}
      <ExportSheet visible={exportOpen} onClose={closeExport} items={exportRows} />
      {/* Built only while shown, so that a keystroke in the search does not build it again. */}
      {guide.isVisible && (
        <HelpGuideTour
          guide={guide}
          tour="vocabulary"
          steps={isEmptyBank ? VOCABULARY_EMPTY_TOUR_STEPS : VOCABULARY_TOUR_STEPS}
        />
      )}
    </PuzzleStage>
  );
}

/** Shown below the rows while the next page of words is on its way. */
function NextPageSpinner() {
  const theme = useTheme();
  const loadingMore = useUserVocabularyListLoadingMore();
  if (!loadingMore) return null;
  return (
    <div style={{ display: 'flex', justifyContent: 'center', padding: '24px 0' }}>
      <Spinner size={20} color={theme.colors.ink} />
    </div>
  );
}
