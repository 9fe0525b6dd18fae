// The visible rows of the words deck. Each loaded entry is turned into its row once (per
// interface language and context labels), so a keystroke of the search only filters and a
// new page only adds its own rows, however many words are loaded.
import { useMemo } from 'react';
import type { UserVocabulary } from '../../foundation/resources/words-records';
import {
  searchNeedle,
  searchText,
  toWordBankRow,
  uniqueEntries,
  type RowLanguages,
  type WordBankRow,
} from './word-bank-row';

interface Prepared {
  row: WordBankRow;
  text: string;
}

export function useWordBankRows(
  pages: readonly { data: readonly UserVocabulary[] }[] | undefined,
  search: string,
  { interfaceLanguage, contextLabel }: RowLanguages,
): WordBankRow[] {
  const prepared = useMemo(
    () => new WeakMap<UserVocabulary, Prepared>(),
    // A new language or new labels build every row anew.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [interfaceLanguage, contextLabel],
  );
  const entries = useMemo(() => {
    return uniqueEntries(pages).map((entry) => {
      let item = prepared.get(entry);
      if (!item) {
        item = { row: toWordBankRow(entry, { interfaceLanguage, contextLabel }), text: searchText(entry) };
        prepared.set(entry, item);
      }
      return item;
    });
  }, [pages, prepared, interfaceLanguage, contextLabel]);
  return useMemo(() => {
    const needle = searchNeedle(search);
    const kept = needle ? entries.filter((item) => item.text.includes(needle)) : entries;
    return kept.map((item) => item.row);
  }, [entries, search]);
}
