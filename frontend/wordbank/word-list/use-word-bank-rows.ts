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

/** Turns entries into rows in these languages, each entry once. */
function rowPreparer(languages: RowLanguages): (entry: UserVocabulary) => Prepared {
  const prepared = new WeakMap<UserVocabulary, Prepared>();
  return (entry) => {
    let item = prepared.get(entry);
    if (!item) {
      item = { row: toWordBankRow(entry, languages), text: searchText(entry) };
      prepared.set(entry, item);
    }
    return item;
  };
}

export function useWordBankRows(
  pages: readonly { data: readonly UserVocabulary[] }[] | undefined,
  search: string,
  { interfaceLanguage, contextLabel }: RowLanguages,
): WordBankRow[] {
  // A new language or new labels build every row anew.
  const prepare = useMemo(
    () => rowPreparer({ interfaceLanguage, contextLabel }),
    [interfaceLanguage, contextLabel],
  );
  const entries = useMemo(() => uniqueEntries(pages).map(prepare), [pages, prepare]);
  return useMemo(() => {
    const needle = searchNeedle(search);
    const kept = needle ? entries.filter((item) => item.text.includes(needle)) : entries;
    return kept.map((item) => item.row);
  }, [entries, search]);
}
