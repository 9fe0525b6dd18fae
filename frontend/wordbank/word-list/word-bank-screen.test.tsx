import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import type { UserVocabulary } from '../../foundation/resources/words/words-records';
import {
  createUserVocabulary,
  fakeService,
  pageOf,
  PROFILE_ID,
  signIn,
} from '../../foundation/resources/words/words-test-kit';
import { useVocabularyFilterStore } from '../../foundation/stores/vocabulary-filter-store';
import { useVocabularySelectionStore } from '../../foundation/stores/vocabulary-selection-store';
import { WordBankScreen } from './word-bank-screen';

function bankOf(lemmas: string[]) {
  return lemmas.map((lemma) => {
    const entry = createUserVocabulary({}, lemma);
    entry.vocabulary = { ...entry.vocabulary, definition: `about ${lemma}` };
    return entry;
  });
}

/** A service holding `words`; bulk deletes answer `bulkStatus`. */
function serviceOf(
  words: UserVocabulary[],
  { bulkStatus = 200, profiles = [PROFILE_ID], statsCounts = [] as number[] } = {},
) {
  let held = [...words];
  let profileList = profiles;
  // The counts the statistics give first, before the bank's own (statistics read earlier).
  const staleCounts = [...statsCounts];
  const service = fakeService({
    'GET /v1/user-vocabularies': () => ({ status: 200, body: pageOf(held) }),
    'GET /v1/user-vocabularies/stats': () => ({
      status: 200,
      body: { data: { totalWords: staleCounts.shift() ?? held.length } },
    }),
    'GET /v1/preferences': () => ({
      status: 200,
      body: { data: { helpGuideEnabled: false, targetLanguage: 'de' } },
    }),
    'GET /v1/preferences/profiles': () => ({
      status: 200,
      body: {
        data: profileList.map((id) => ({ id, targetLanguage: 'de', isDefault: true, archivedAt: null })),
      },
    }),
    'POST /v1/user-vocabularies/bulk-delete': async (request) => {
      if (bulkStatus !== 200)
        return { status: bulkStatus, body: { errorCode: 'common.internal', code: bulkStatus } };
      const { ids } = (await request.json()) as { ids: string[] };
      held = held.filter((entry) => !ids.includes(entry.id));
      return { status: 200, body: { data: { deleted: ids.length } } };
    },
  });
  return { ...service, switchProfile: (id: string) => (profileList = [id]) };
}

function openBank(search = '') {
  return openScreen([{ path: '/vocabularys', Component: WordBankScreen }], `/vocabularys${search}`);
}

const cards = () => screen.queryAllByTestId('word-card').map((card) => card.textContent ?? '');
const lemmasShown = () => cards().map((text) => text.split(/[^a-z]/i)[0]);
const typeSearch = (text: string) =>
  fireEvent.change(screen.getByRole('searchbox'), { target: { value: text } });
function stubDialog(name: 'confirm' | 'alert', answer: unknown) {
  const dialog = vi.fn((_text?: string) => answer);
  vi.stubGlobal(name, dialog);
  return dialog;
}
const selected = () => [...useVocabularySelectionStore.getState().selectedCardIds];

// happy-dom lays nothing out; the list's scroller gets a window-sized view so that rows are built.
const clientHeight = Object.getOwnPropertyDescriptor(Element.prototype, 'clientHeight');
function giveTheListAView() {
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
    configurable: true,
    get(this: HTMLElement) {
      return this.dataset.testid === 'word-list' ? 800 : (clientHeight?.get?.call(this) ?? 0);
    },
  });
}

beforeEach(async () => {
  giveTheListAView();
  await init();
  await i18n.changeLanguage('en');
  // The narrow layout.
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: 420 });
  signIn('learner-1');
  useVocabularyFilterStore.getState().reset();
  useVocabularySelectionStore.getState().exitSelectionMode();
});

afterEach(() => {
  delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight;
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the word bank screen', () => {
  it('shows the how-to block for an empty bank, its video over the window, and the search empty state whose CLEAR resets filters too', async () => {
    // An engine that plays the video shows it in the window.
    const canPlay = vi.spyOn(HTMLMediaElement.prototype, 'canPlayType').mockReturnValue('maybe');
    serviceOf([]);
    openBank();
    fireEvent.click(await screen.findByRole('button', { name: 'Watch how to save your first word' }));
    // Not inside the list, which keeps what it holds within its own box.
    const video = await screen.findByRole('dialog');
    expect(video.closest('[data-testid="word-list"]')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    canPlay.mockRestore();

    useVocabularyFilterStore.getState().toggleCefrLevel('b1');
    typeSearch('zebra');
    expect(await screen.findByText('No words match this search')).toBeTruthy();
    // The empty state's action (the stamp's reset button has the same name).
    fireEvent.click(screen.getByText('CLEAR'));
    await screen.findByRole('button', { name: 'Watch how to save your first word' });
    expect(useVocabularyFilterStore.getState().cefrLevels).toEqual([]);
    expect((screen.getByRole('searchbox') as HTMLInputElement).value).toBe('');
  });

  it('reads the statistics again when the list counts other words than they do', async () => {
    // Read before a word was saved in the capture panel, whose window has a cache of its own.
    serviceOf(bankOf(['alpha', 'beta', 'gamma']), { statsCounts: [0] });
    openBank();
    const counted = () =>
      document
        .querySelector('[data-stamp-summary]')
        ?.parentElement?.textContent?.match(/\d+\s*\/\s*\d+/)?.[0];
    await waitFor(() => expect(counted()).toBe('3 / 3'));
  });

  it('acts on the deck once, and leaves an unknown deck in the address', async () => {
    serviceOf(bankOf(['Hund']));
    const { router } = openBank('?deck=phrases');
    expect(await screen.findByText('No phrases yet')).toBeTruthy();
    expect(router.state.location.search).toBe('');
    cleanup();

    const other = openBank('?deck=dialogues');
    await screen.findByTestId('word-bank');
    expect(other.router.state.location.search).toBe('?deck=dialogues');
  });

  it('keeps a word asked for by its vocabulary id in the address until the word is found', async () => {
    const service = serviceOf(bankOf(['Hund']));
    const { router } = openBank('?deck=phrases&vocabularyId=v-hund');
    expect(await screen.findByText('No phrases yet')).toBeTruthy();
    await waitFor(() => expect(router.state.location.search).toBe(''));
    expect(service.linesOf('GET /v1/user-vocabularies').map((request) => request.url.search)).toContain(
      '?vocabularyId=v-hund&limit=1',
    );
  });

  it('replaces every earlier filter with the context and level of the address', async () => {
    serviceOf(bankOf(['Hund']));
    useVocabularyFilterStore.getState().setDateRange('week');
    useVocabularyFilterStore.getState().toggleCefrLevel('a1');
    openBank('?context=travel&cefrLevel=b1');
    await waitFor(() => expect(useVocabularyFilterStore.getState().contextTags).toEqual(['travel']));
    const { cefrLevels, dateRange } = useVocabularyFilterStore.getState();
    expect([cefrLevels, dateRange]).toEqual([['b1'], null]);
  });

  it('selects all of the words the search shows, and deletes hidden selected words too', async () => {
    const words = bankOf(['Hund', 'Katze', 'Kater', 'Maus']);
    const service = serviceOf(words);
    const confirm = stubDialog('confirm', true);
    openBank();
    await waitFor(() => expect(lemmasShown()).toEqual(['Hund', 'Katze', 'Kater', 'Maus']));

    act(() => useVocabularySelectionStore.getState().enterSelectionMode(words[0]!.id));
    typeSearch('kat');
    await waitFor(() => expect(lemmasShown()).toEqual(['Katze', 'Kater']));
    const bar = await screen.findByTestId('selection-bar');
    fireEvent.click(within(bar).getByRole('button', { name: 'SELECT ALL' }));
    expect(selected()).toEqual([words[1]!.id, words[2]!.id]);
    expect(within(bar).getByText('2 items selected')).toBeTruthy();

    // The first card again, selected while hidden by the search.
    act(() => useVocabularySelectionStore.getState().toggleCardSelection(words[0]!.id));
    fireEvent.click(within(bar).getByRole('button', { name: 'DELETE' }));
    await waitFor(() => expect(confirm).toHaveBeenCalled());
    expect(confirm.mock.calls[0]![0]).toContain('Delete 3 selected words?');
    await waitFor(() => expect(useVocabularySelectionStore.getState().isSelectionModeActive).toBe(false));
    expect(service.linesOf('POST /v1/user-vocabularies/bulk-delete')[0]!.body).toEqual({
      ids: [words[1]!.id, words[2]!.id, words[0]!.id],
    });
    typeSearch('');
    await waitFor(() => expect(lemmasShown()).toEqual(['Maus']));
  });

  it('puts the words back and keeps the selection when the service refuses the bulk delete', async () => {
    const words = bankOf(['Hund', 'Katze']);
    serviceOf(words, { bulkStatus: 500 });
    stubDialog('confirm', true);
    const alert = stubDialog('alert', undefined);
    openBank();
    await waitFor(() => expect(lemmasShown()).toEqual(['Hund', 'Katze']));
    act(() => useVocabularySelectionStore.getState().enterSelectionMode(words[1]!.id));
    fireEvent.click(
      within(await screen.findByTestId('selection-bar')).getByRole('button', { name: 'DELETE' }),
    );
    await waitFor(() => expect(alert).toHaveBeenCalled());
    expect(alert.mock.calls[0]![0]).toContain("Couldn't delete");
    expect(lemmasShown()).toEqual(['Hund', 'Katze']);
    expect(selected()).toEqual([words[1]!.id]);
  });

  it('ends selection mode when the learner switches to another profile', async () => {
    const words = bankOf(['Hund']);
    const service = serviceOf(words);
    const { queryClient } = openBank();
    await waitFor(() => expect(lemmasShown()).toEqual(['Hund']));
    act(() => useVocabularySelectionStore.getState().enterSelectionMode(words[0]!.id));
    service.switchProfile('profile-fr');
    await act(() => queryClient.invalidateQueries());
    await waitFor(() => expect(useVocabularySelectionStore.getState().isSelectionModeActive).toBe(false));
  });

  it('hides the export and delete row when the last selected word is deselected, staying in selection mode', async () => {
    const words = bankOf(['Hund']);
    serviceOf(words);
    openBank();
    await waitFor(() => expect(lemmasShown()).toEqual(['Hund']));
    act(() => useVocabularySelectionStore.getState().enterSelectionMode(words[0]!.id));
    const bar = await screen.findByTestId('selection-bar');
    expect(within(bar).getByText('1 item selected')).toBeTruthy();
    fireEvent.click(screen.getByTestId('word-card').querySelector('[role="button"]')!);
    await waitFor(() => expect(within(bar).queryByRole('button', { name: 'DELETE' })).toBeNull());
    expect(useVocabularySelectionStore.getState().isSelectionModeActive).toBe(true);
    expect(within(bar).getByText('0 items selected')).toBeTruthy();
  });
});
