// The bodies and results of the analysis calls, as the service describes them.
import type { components } from '../api/schema';

export type LexiconAnalyzeRequest = components['schemas']['LexiconAnalyzeRequest'];
export type LexiconAnalysis = components['schemas']['LexiconAnalysis'];
export type PhraseAnalyzeRequest = components['schemas']['PhraseAnalyzeRequest'];
export type PhraseAnalysis = components['schemas']['PhraseAnalysis'];
