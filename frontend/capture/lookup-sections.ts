// Which parts of an analysis the learner reads, in their fixed order.
import { usePreferences } from '../foundation/resources/account/preferences';

export const LOOKUP_SECTIONS = [
  'definition',
  'translation',
  'examples',
  'synonyms',
  'opposites',
  'formality',
] as const;
export type LookupSection = (typeof LOOKUP_SECTIONS)[number];

const DEFAULT_LOOKUP_SECTIONS: readonly LookupSection[] = ['definition', 'translation', 'examples'];

/** The preferred sections in the fixed order; the default three when none are chosen. */
export function resolveLookupSections(preference: readonly string[] | null | undefined): LookupSection[] {
  const chosen = LOOKUP_SECTIONS.filter((section) => preference?.includes(section));
  return chosen.length > 0 ? chosen : [...DEFAULT_LOOKUP_SECTIONS];
}

export function useLookupSections(): LookupSection[] {
  const { data: preferences } = usePreferences();
  return resolveLookupSections(preferences?.lookupSections);
}
