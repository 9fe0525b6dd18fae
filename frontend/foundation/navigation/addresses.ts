// Every address of the interface, built from typed parameters: screens ask for a place by name
// and never write an address themselves. The route files under frontend/routes/ decide the
// addresses (route-files.ts); a group folder such as (protected) adds nothing to them.

type Query = Readonly<Record<string, string | undefined>>;

/** The path with the parameters that have a value, in the order given. */
function withQuery(path: string, query: Query): string {
  const search = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) if (value !== undefined) search.set(name, value);
  const text = search.toString();
  return text ? `${path}?${text}` : path;
}

const segment = (value: string | number) => encodeURIComponent(String(value));

/** What another screen may ask of the word bank; each is acted on once. */
export interface WordBankQuery {
  context?: string;
  cefrLevel?: string;
  deck?: 'words' | 'phrases';
  sourcePlatform?: string;
  sourceTitle?: string;
  /** A saved word (user-vocabulary id) to show beside the list. */
  wordId?: string;
  /** A shared vocabulary id whose saved word is shown beside the list. */
  vocabularyId?: string;
}

/** Address prefix of the practice screens (a session, the mistakes, quick practice). */
export const PRACTICE_ADDRESS_PREFIX = '/practice/';

export const routeTo = {
  home: () => '/',
  statistics: () => '/statistics',
  wordBank: (query: WordBankQuery = {}) => withQuery('/vocabularys', { ...query }),
  practices: () => '/practices',
  /** `sheet` opens one of the profile's sheets by its key. */
  profile: (query: { sheet?: string } = {}) => withQuery('/profile', query),
  login: () => '/login',
  register: () => '/register',
  onboarding: () => '/onboarding',
  /** Where the identity server sends the learner back after signing in. */
  callback: () => '/callback',
  capture: (query: { text?: string; sourceUrl?: string } = {}) => withQuery('/capture', query),
  share: (query: { text?: string; url?: string } = {}) => withQuery('/share', query),
  /** A saved word by its user-vocabulary id, or with `by: 'vocabulary'` by its shared vocabulary id. */
  word: (id: string | number, query: { by?: 'vocabulary' } = {}) =>
    withQuery(`/vocabulary/${segment(id)}`, query),
  phrase: (id: string) => `/phrase/${segment(id)}`,
  dialogue: (id: string) => `/dialogue/${segment(id)}`,
  practiceSession: (id: string) => `${PRACTICE_ADDRESS_PREFIX}${segment(id)}`,
  practiceMistakes: (query: { title?: string } = {}) =>
    withQuery(`${PRACTICE_ADDRESS_PREFIX}mistakes`, query),
  quickPractice: () => `${PRACTICE_ADDRESS_PREFIX}quick`,
  pair: (code: string) => `/pair/${segment(code)}`,
  pairScan: () => '/pair/scan',
} as const;

const present = (id: string | number | null | undefined): id is string | number =>
  id !== undefined && id !== null && id !== '';

/**
 * The address that opens a word: beside the word bank's list in the wide layout (`inList`),
 * on its own page otherwise. A shared vocabulary id wins over a user-vocabulary id.
 */
export function buildWordRoute(
  inList: boolean,
  ids: { vocabularyId?: string | number | null; attachmentId?: string | number | null },
): string {
  const { vocabularyId, attachmentId } = ids;
  if (present(vocabularyId)) {
    return inList
      ? routeTo.wordBank({ vocabularyId: String(vocabularyId) })
      : routeTo.word(vocabularyId, { by: 'vocabulary' });
  }
  const id = present(attachmentId) ? attachmentId : '';
  return inList ? routeTo.wordBank({ wordId: String(id) }) : routeTo.word(id);
}
