// The visible rows of the words deck. Each loaded entry is turned into its row once (per
// interface language and context labels), so a keystroke of the search only filters and a
// new page only adds its own rows, however many words are loaded.
import { useMemo } from 'react';
import type { UserVocabulary } from '../../foundation/resources/words/words-records';
import {
  searchNeedle,
  toWordBankRow,
  uniqueEntries,
  type RowLanguages,
  type WordBankRow,
} from './word-bank-row';

type Pages = readonly { data: readonly UserVocabulary[] }[];

/**
 * Turns the loaded pages into rows in these languages. A new page only adds its own entries:
 * while the pages given begin with the pages given last time (the same objects, as a query
 * keeps the pages it already had when it loads the next), the rows already made are kept and
 * only the pages after them are read; any other change reads every page again, and an entry
 * seen before (the same object) keeps its row.
 */
export function rowCollector(languages: RowLanguages): (pages: Pages | undefined) => WordBankRow[] {
  const rowOf = new WeakMap<UserVocabulary, WordBankRow>();
  const toRow = (entry: UserVocabulary) => {
    let row = rowOf.get(entry);
    if (!row) {
      row = toWordBankRow(entry, languages);
      rowOf.set(entry, row);
    }
    return row;
  };
  let taken: Pages = [];
  let seen = new Set<string>();
  let collected: WordBankRow[] = [];
  return (pages = []) => {
    const extending = pages.length >= taken.length && taken.every((page, n) => pages[n] === page);
    if (extending && pages.length === taken.length) return collected;
    if (!extending) {
      seen = new Set();
      collected = [];
    }
    const added = uniqueEntries(pages, extending ? taken.length : 0, seen);
    taken = pages;
    collected = collected.concat(added.map(toRow));
    return collected;
  };
}

// A row's search text is made the first time a search reads it: most lists are never searched.
const searchTexts = new WeakMap<WordBankRow, string>();
function searchTextOf(row: WordBankRow): string {
  let text = searchTexts.get(row);
  if (text === undefined) {
    text = `${row.word} ${row.definition}`.toLowerCase();
    searchTexts.set(row, text);
  }
  return text;
}

/**
 * The rows the search keeps, in list order: those whose lemma, a space and definition hold it,
 * ignoring case. A search that is blank once trimmed keeps every row.
 */
export function searchRows(rows: WordBankRow[], search: string): WordBankRow[] {
  const needle = searchNeedle(search);
  return needle ? rows.filter((row) => searchTextOf(row).includes(needle)) : rows;
}

export function useWordBankRows(
  pages: Pages | undefined,
  search: string,
  { interfaceLanguage, contextLabel }: RowLanguages,
): WordBankRow[] {
  // A new language or new labels build every row anew.
  const collect = useMemo(
    () => rowCollector({ interfaceLanguage, contextLabel }),
    [interfaceLanguage, contextLabel],
  );
  const collected = useMemo(() => collect(pages), [collect, pages]);
  return useMemo(() => searchRows(collected, search), [collected, search]);
}
