// The statistics tab's figures, worked out from the service's word and exercise statistics:
// level bands, the largest contexts, rates per exercise type and the points of the quality curve.
import type { VocabularyStats } from '../../foundation/resources/words/words-records';
import type { ExerciseStats } from '../../foundation/resources/practice/practice-records';
import { CEFR_LEVELS, type CefrLevel } from '../../foundation/stores/vocabulary-filter-store';

/** The theme accent of each band, A1 to C2. */
const BAND_ACCENTS = [4, 0, 1, 3, 2, 7] as const;
const CONTEXT_ACCENTS = [0, 1, 2, 3] as const;
const OTHER_ACCENT = 4;
const OTHER_CONTEXT = 'other';

export interface CefrBand {
  level: CefrLevel;
  label: string;
  count: number;
  accentIndex: number;
}

export function cefrBands(distribution: VocabularyStats['cefrDistribution'] | undefined): CefrBand[] {
  return CEFR_LEVELS.map((level, index) => ({
    level,
    label: level.toUpperCase(),
    count: (distribution ?? [])
      .filter((entry) => String(entry.level).toLowerCase() === level)
      .reduce((sum, entry) => sum + entry.count, 0),
    accentIndex: BAND_ACCENTS[index]!,
  }));
}

export interface ContextEntry {
  code: string;
  label: string;
  count: number;
  accentIndex: number;
  /** The context codes the entry counts: its own, or every code folded into "other". */
  codes: string[];
}

/** The four largest contexts, and the rest folded into one "other" entry that knows its codes. */
export function contextEntries(
  distribution: VocabularyStats['contextDistribution'] | undefined,
  labelOf: (code: string) => string,
): ContextEntry[] {
  const sorted = [...(distribution ?? [])].sort((a, b) => b.count - a.count);
  const entries: ContextEntry[] = sorted.slice(0, CONTEXT_ACCENTS.length).map((entry, index) => ({
    code: entry.context,
    label: labelOf(entry.context),
    count: entry.count,
    accentIndex: CONTEXT_ACCENTS[index]!,
    codes: [entry.context],
  }));
  const rest = sorted.slice(CONTEXT_ACCENTS.length);
  if (rest.length > 0) {
    entries.push({
      code: OTHER_CONTEXT,
      label: OTHER_CONTEXT,
      count: rest.reduce((sum, entry) => sum + entry.count, 0),
      accentIndex: OTHER_ACCENT,
      codes: rest.map((entry) => entry.context),
    });
  }
  return entries;
}

/** A bar's filled share: the count against the largest, 0 when there is nothing to measure. */
export function barShare(count: number, largest: number): number {
  return largest > 0 ? Math.min(1, Math.max(0, count / largest)) : 0;
}

export const rateOf = (correct: number, total: number) =>
  total > 0 ? Math.round((correct / total) * 100) : 0;

export interface TypeRate {
  type: string;
  label: string;
  rate: number;
}

/**
 * The strongest three types (highest rate first) and the weakest three (lowest first); types
 * without answers are left out and equal rates keep the service's order.
 */
export function strongestAndWeakest(
  byType: ExerciseStats['accuracyByType'],
  labelOf: (type: string) => string,
): { strongest: TypeRate[]; weakest: TypeRate[] } {
  const rated = byType
    .filter((entry) => entry.total > 0)
    .map((entry) => ({
      type: entry.type,
      label: labelOf(entry.type),
      rate: rateOf(entry.correct, entry.total),
    }));
  const ranked = rated
    .map((entry, index) => ({ entry, index }))
    .sort((a, b) => b.entry.rate - a.entry.rate || a.index - b.index)
    .map(({ entry }) => entry);
  return { strongest: ranked.slice(0, 3), weakest: ranked.slice(-3).reverse() };
}

export const QUALITY_WIDTH = 330;
export const QUALITY_HEIGHT = 122;
export const QUALITY_GUIDES = [110, 76.67, 43.33, 10] as const;

export interface CurvePoint {
  x: number;
  y: number;
}

/**
 * The quality curve: one point per trend entry that has answers, its rate clamped to 50..100;
 * entries without answers break the line, so consecutive points form separate runs.
 */
export function qualityRuns(trend: ExerciseStats['accuracyTrend']): CurvePoint[][] {
  const runs: CurvePoint[][] = [];
  let run: CurvePoint[] = [];
  const n = trend.length;
  trend.forEach((entry, index) => {
    const { correct, total } = entry;
    if (!total) {
      if (run.length > 0) runs.push(run);
      run = [];
      return;
    }
    const rate = Math.min(100, Math.max(50, (correct / total) * 100));
    run.push({ x: 40 + (272 * index) / Math.max(n - 1, 1), y: 110 - (rate - 50) * 2 });
  });
  if (run.length > 0) runs.push(run);
  return runs;
}
