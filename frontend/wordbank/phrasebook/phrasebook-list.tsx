// The phrases deck: the composer over the learner's saved phrases, narrowed by the search term
// and one chip, page by page; a phrase opens its detail, a swipe removes it.
import { useCallback, useEffect, useMemo, useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmAction } from '../../bridge/native-dialogs';
import { toApiError } from '../../foundation/api/api-error';
import { useStreamAnalyzePhrase } from '../../foundation/analysis/use-stream-analyze';
import { CONTENT_MAX_WIDTH, radii, typography, useTheme } from '../../foundation/design-system';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import {
  useDeletePhraseMutation,
  useSavePhraseMutation,
  useUserPhraseList,
} from '../../foundation/resources/phrases/phrases';
import type { PhraseRendering, UserPhrase } from '../../foundation/resources/phrases/phrases-records';
import { toCssStyle } from '../../foundation/theme/css-style';
import { Spinner } from '../../foundation/design-system/spinner';
import { VirtualList } from '../word-list/virtual-list';
import { PhraseCard } from './phrase-card';
import { PhraseComposer } from './phrase-composer';
import { PhraseFilterChips, type PhraseChipFilter } from './phrase-filter-chips';
import { canAskFor, usePhraseSearchTerm } from './use-phrase-search';

/** Chips show once this many phrases are loaded (or while a chip is chosen). */
const CHIPS_FROM = 5;
const CARD_ESTIMATE = 104;
/** The service's answer when its data has no rendering of the text. */
const NOTHING_FOUND_CODE = 'analysis.word.unknown';

export interface PhrasebookListProps {
  onOpen: (phrase: UserPhrase) => void;
  selectedId: string | null;
  onPhrasesChange?: (phrases: UserPhrase[]) => void;
  baseUrl: string;
  sourceLanguage: string;
  targetLanguage: string;
  ListHeaderComponent?: ReactNode;
  contentContainerStyle?: CSSProperties;
  /** The wide layout: the header column and the empty state keep to the content width. */
  isWide?: boolean;
}

const phraseKey = (phrase: UserPhrase) => phrase.id;
const withOut = (set: ReadonlySet<string>, text: string) => new Set([...set].filter((t) => t !== text));

export function PhrasebookList(props: PhrasebookListProps) {
  const theme = useTheme();
  const { t } = useTranslation('phrasebook');
  const tap = useTapFeedback();
  const [text, setText] = useState('');
  const [chip, setChip] = useState<PhraseChipFilter>(null);
  const [savedTexts, setSavedTexts] = useState<ReadonlySet<string>>(new Set());
  const [savingTexts, setSavingTexts] = useState<ReadonlySet<string>>(new Set());
  const trimmed = text.trim();
  const term = usePhraseSearchTerm(text);

  const list = useUserPhraseList({ search: term || undefined, ...(chip ?? {}) });
  const analysis = useStreamAnalyzePhrase(props.baseUrl);
  const savePhrase = useSavePhraseMutation();
  const deletePhrase = useDeletePhraseMutation();

  const phrases = useMemo(() => list.data?.pages.flatMap((page) => page.data) ?? [], [list.data]);
  const { onPhrasesChange } = props;
  useEffect(() => onPhrasesChange?.(phrases), [phrases, onPhrasesChange]);

  // Any change of the text drops the analysis and what was saved from it.
  const changeText = (next: string) => {
    if (next.trim() !== trimmed) {
      analysis.reset();
      setSavedTexts(new Set());
    }
    setText(next);
  };

  const isSearching = trimmed !== term || list.isFetching;
  const hasMatches = term !== '' && phrases.length > 0;
  const canAsk = canAskFor(trimmed, { hasMatches, isSearching, isStreaming: analysis.isStreaming });

  const ask = () => {
    tap();
    // A failed analysis is not shown; the button is there again.
    analysis.start({ sourceText: trimmed }).catch(() => undefined);
  };

  const save = (rendering: PhraseRendering) => {
    const final = analysis.data;
    if (!final || savingTexts.has(rendering.text) || savedTexts.has(rendering.text)) return;
    setSavingTexts((set) => new Set(set).add(rendering.text));
    savePhrase.mutate(
      { sourceText: final.sourceText ?? trimmed, function: final.function ?? '', renderings: [rendering] },
      {
        onSuccess: () => setSavedTexts((set) => new Set(set).add(rendering.text)),
        onSettled: () => setSavingTexts((set) => withOut(set, rendering.text)),
      },
    );
  };

  const { mutate: remove } = deletePhrase;
  const askToRemove = useCallback(
    (phrase: UserPhrase) =>
      confirmAction({
        title: t('deck.remove'),
        message: t('deck.removeConfirm'),
        confirmLabel: t('deck.remove'),
        cancelLabel: t('deck.removeCancel'),
        onConfirm: () => remove(phrase.id),
      }),
    [t, remove],
  );

  const nothingFound = analysis.error !== null && toApiError(analysis.error).errorCode === NOTHING_FOUND_CODE;
  const renderings = analysis.data?.renderings ?? analysis.partial?.renderings ?? null;
  const column: CSSProperties = props.isWide ? { maxWidth: CONTENT_MAX_WIDTH, width: '100%' } : {};

  const header = (
    <div style={{ ...column, paddingBottom: 10 }}>
      {props.ListHeaderComponent}
      <PhraseComposer
        text={text}
        onTextChange={changeText}
        sourceLanguage={props.sourceLanguage}
        targetLanguage={props.targetLanguage}
        canAsk={canAsk}
        isStreaming={analysis.isStreaming}
        onAsk={ask}
        renderings={renderings}
        isFinal={analysis.data !== null || nothingFound}
        savedTexts={savedTexts}
        savingTexts={savingTexts}
        onSave={save}
      />
      {(phrases.length >= CHIPS_FROM || chip !== null) && (
        <div style={{ marginTop: 4 }}>
          <PhraseFilterChips filter={chip} onChange={setChip} />
        </div>
      )}
    </div>
  );

  let empty: ReactNode;
  if (list.isPending) {
    empty = (
      <div style={{ display: 'flex', justifyContent: 'center', paddingTop: 24 }}>
        <Spinner size={20} color={theme.colors.inkFaint} />
      </div>
    );
  } else if (term !== '' || chip !== null) {
    empty = (
      <p
        style={{
          ...column,
          margin: '24px 0 0',
          fontFamily: theme.fonts.base,
          fontSize: typography.size.label,
          color: theme.colors.inkMuted,
        }}
      >
        {t('list.noMatch')}
      </p>
    );
  } else {
    empty = (
      <div
        style={{
          ...column,
          ...toCssStyle(theme.cardSurface(5)),
          marginTop: 14,
          borderRadius: radii.card,
          padding: 20,
          boxSizing: 'border-box',
          fontFamily: theme.fonts.base,
          color: theme.colors.ink,
        }}
      >
        <div style={{ fontSize: typography.size.title, fontWeight: 700 }}>{t('list.emptyTitle')}</div>
        <div
          style={{
            marginTop: 8,
            fontSize: typography.size.label,
            color: theme.colors.inkMuted,
            lineHeight: 1.5,
          }}
        >
          {t('list.emptyBody')}
        </div>
      </div>
    );
  }

  const { hasNextPage, isFetchingNextPage, fetchNextPage } = list;
  const onEndReached = useCallback(() => {
    if (hasNextPage && !isFetchingNextPage) void fetchNextPage();
  }, [hasNextPage, isFetchingNextPage, fetchNextPage]);

  return (
    <VirtualList
      items={phrases}
      keyOf={phraseKey}
      estimateSize={CARD_ESTIMATE}
      renderItem={(phrase, index) => (
        <div style={column}>
          <PhraseCard
            phrase={phrase}
            index={index}
            isSelected={phrase.id === props.selectedId}
            onOpen={props.onOpen}
            onRemove={askToRemove}
          />
        </div>
      )}
      header={header}
      headerStyle={{ position: 'static', backgroundColor: theme.colors.background }}
      empty={empty}
      footer={
        isFetchingNextPage ? (
          <div style={{ display: 'flex', justifyContent: 'center', padding: '16px 0' }}>
            <Spinner size={18} color={theme.colors.inkFaint} />
          </div>
        ) : null
      }
      expectedCount={hasNextPage ? list.data?.pages.at(-1)?.pagination.total : undefined}
      bottomPadding={32}
      onEndReached={onEndReached}
      style={{ minWidth: 0 }}
      contentStyle={props.contentContainerStyle}
    />
  );
}
