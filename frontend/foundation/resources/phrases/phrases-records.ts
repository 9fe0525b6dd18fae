// The learner's saved phrases and their renderings, as the service sends them.
import type { components } from '../../api/schema';

export type PhraseKind = components['schemas']['PhraseKind'];
export type PhraseLiteralness = components['schemas']['PhraseLiteralness'];
export type PhraseRegister = components['schemas']['PhraseRegister'];
export type PhraseRendering = components['schemas']['PhraseRendering'];
export type UserPhrase = components['schemas']['UserPhrase'];
export type SavePhraseBody = components['schemas']['SavePhraseRequest'];
export type PhraseLog = components['schemas']['WordLog'];

export const PHRASE_KINDS: readonly PhraseKind[] = ['fixed', 'frame'];
export const PHRASE_REGISTERS: readonly PhraseRegister[] = ['neutral', 'informal', 'formal'];

/** The list's filters; each is sent only when set. */
export interface PhraseListFilters {
  function?: string;
  register?: PhraseRegister;
  kind?: PhraseKind;
  search?: string;
}
