// What other screens ask of the word bank through its address (a filter, a deck, a word), each
// acted on once and then taken out of the address; and the end of selection mode when the
// learner switches to another learning profile.
import { useEffect } from 'react';
import { useSearchParams } from 'react-router';
import { useActiveProfileId } from '../../foundation/resources/account/learning-profiles';
import { useUserVocabularyByVocabularyId } from '../../foundation/resources/words/words-queries';
import {
  CEFR_LEVELS,
  type CefrLevel,
  useVocabularyFilterStore,
} from '../../foundation/stores/vocabulary-filter-store';
import { useVocabularySelectionStore } from '../../foundation/stores/vocabulary-selection-store';
import type { Deck } from './deck-switch';

export interface WordBankRouteRequest {
  /** Replaces every filter with these when either is present. */
  context?: string;
  cefrLevel?: string;
  deck?: Deck;
  source?: { platform: string; title: string };
  wordId?: string;
  /** The parameters acted on, to be taken out of the address. */
  consumed: string[];
}

/** Reads the word bank's parameters; `deck` is taken only when it names words or phrases. */
function readWordBankRoute(params: URLSearchParams): WordBankRouteRequest {
  const request: WordBankRouteRequest = { consumed: [] };
  const take = (name: string) => {
    const value = params.get(name);
    if (value === null) return undefined;
    request.consumed.push(name);
    return value;
  };
  request.context = take('context');
  request.cefrLevel = take('cefrLevel');
  const deck = params.get('deck');
  if (deck === 'words' || deck === 'phrases') request.deck = take('deck') as Deck;
  const platform = take('sourcePlatform');
  const title = take('sourceTitle');
  if (platform !== undefined || title !== undefined)
    request.source = { platform: platform ?? '', title: title ?? '' };
  request.wordId = take('wordId');
  return request;
}

const isCefrLevel = (level: string): level is CefrLevel => (CEFR_LEVELS as readonly string[]).includes(level);

/** Applies the request's filters to the store. */
function applyRouteFilters(request: WordBankRouteRequest) {
  const store = useVocabularyFilterStore.getState();
  if (request.context !== undefined || request.cefrLevel !== undefined) {
    store.reset();
    if (request.context) store.addContextTag(request.context);
    const level = request.cefrLevel?.trim().toLowerCase();
    if (level && isCefrLevel(level)) store.toggleCefrLevel(level);
  }
  if (request.source) store.setSource(request.source);
}

export function useWordBankRoute({
  onDeck,
  onSelectWord,
}: {
  onDeck: (deck: Deck) => void;
  onSelectWord: (id: string) => void;
}) {
  const [params, setParams] = useSearchParams();

  useEffect(() => {
    const request = readWordBankRoute(params);
    if (request.consumed.length === 0) return;
    applyRouteFilters(request);
    if (request.deck) onDeck(request.deck);
    if (request.wordId) onSelectWord(request.wordId);
    const rest = new URLSearchParams(params);
    for (const name of request.consumed) rest.delete(name);
    setParams(rest, { replace: true });
  }, [params, setParams, onDeck, onSelectWord]);

  // A word asked for by its vocabulary id stays in the address until its saved entry is found.
  const vocabularyId = params.get('vocabularyId') ?? undefined;
  const { data: entry } = useUserVocabularyByVocabularyId(vocabularyId);
  useEffect(() => {
    if (!entry) return;
    onSelectWord(entry.id);
    setParams(
      (current) => {
        const rest = new URLSearchParams(current);
        rest.delete('vocabularyId');
        return rest;
      },
      { replace: true },
    );
  }, [entry, onSelectWord, setParams]);
}

// The profile the selection was made in; it outlives the screen like the selection does.
let selectionProfile: string | undefined;

/** Ends selection mode when the active learning profile changes: its ids belong to the old one. */
export function useEndSelectionOnProfileChange() {
  const profile = useActiveProfileId();
  useEffect(() => {
    if (profile === undefined) return;
    if (selectionProfile !== undefined && selectionProfile !== profile) {
      useVocabularySelectionStore.getState().exitSelectionMode();
    }
    selectionProfile = profile;
  }, [profile]);
}
