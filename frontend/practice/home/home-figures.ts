// What the home screen computes from the learner's statistics: the greeting, the week's day
// labels and progress, the quick-practice target, the settled share, the levels and contexts,
// and the icon of a context.
import { measureEngravedMonospaceWidth } from '../../foundation/design-system/engraved-measure';
import type { ExerciseStats } from '../../foundation/resources/practice/practice-records';
import type { VocabularyStats } from '../../foundation/resources/words/words-records';

export type GreetingKey =
  'overview.greetingMorning' | 'overview.greetingAfternoon' | 'overview.greetingEvening' | 'overview.welcome';

/** The greeting line of the local hour. */
export function resolveGreetingKey(date: Date): GreetingKey {
  const hour = date.getHours();
  if (hour >= 5 && hour < 12) return 'overview.greetingMorning';
  if (hour >= 12 && hour < 18) return 'overview.greetingAfternoon';
  if (hour >= 18 && hour < 23) return 'overview.greetingEvening';
  return 'overview.welcome';
}

/** Day codes by weekday index, 0 = Sunday. */
const DASHBOARD_DAY_INDEX_TO_LABEL = ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'] as const;

// Sunday 7 January 2024, at noon UTC.
const FIRST_SUNDAY_UTC = Date.UTC(2024, 0, 7, 12);

/** A function from a day code to the locale's short weekday name, cut to two characters. */
export function buildWeekdayLabeller(locale: string | undefined): (code: string) => string {
  let format: Intl.DateTimeFormat;
  try {
    format = new Intl.DateTimeFormat(locale, { weekday: 'short', timeZone: 'UTC' });
  } catch {
    return (code) => code;
  }
  return (code) => {
    const index = (DASHBOARD_DAY_INDEX_TO_LABEL as readonly string[]).indexOf(code);
    if (index < 0) return code;
    return Array.from(format.format(new Date(FIRST_SUNDAY_UTC + index * 86_400_000)))
      .slice(0, 2)
      .join('');
  };
}

export interface WeekFigures {
  activeDays: string[];
  dayProgress: Record<string, number>;
  todayLabel: string;
}

export function weekFigures(stats: ExerciseStats | undefined, now: Date = new Date()): WeekFigures {
  const dayProgress: Record<string, number> = {};
  (stats?.weeklyProgress ?? []).forEach((share, index) => {
    const label = DASHBOARD_DAY_INDEX_TO_LABEL[index];
    if (label && typeof share === 'number') dayProgress[label] = share;
  });
  return {
    activeDays: (stats?.activeDaysThisWeek ?? [])
      .map((index) => DASHBOARD_DAY_INDEX_TO_LABEL[index])
      .filter((label): label is (typeof DASHBOARD_DAY_INDEX_TO_LABEL)[number] => label !== undefined),
    dayProgress,
    todayLabel: DASHBOARD_DAY_INDEX_TO_LABEL[now.getDay()]!,
  };
}

/** Quick practice opens once this many words were saved today. */
export const QUICK_PRACTICE_TARGET = 5;

export const quickRemaining = (todayCount: number) => Math.max(QUICK_PRACTICE_TARGET - todayCount, 0);

/** The today strip's texts: 13 px, shrinking to fit its width down to 80 %. */
export const STRIP_TEXT = { fontSize: 13, letterSpacing: 0.5, minScale: 0.8 } as const;

/** The size a strip text is drawn at in `width` pixels (until it is measured, its full size). */
export function stripTextSize(text: string, width: number | undefined): number {
  const { fontSize, letterSpacing, minScale } = STRIP_TEXT;
  const natural = measureEngravedMonospaceWidth(text, fontSize, letterSpacing);
  if (!width || natural <= width) return fontSize;
  return Math.max(fontSize * minScale, (fontSize * width) / natural);
}

export interface PracticeNumbers {
  due: number;
  settled: number;
  scheduled: number;
  /** round(settled / scheduled × 100), 0 with nothing scheduled. */
  settledPercent: number;
}

export function practiceNumbers(stats: ExerciseStats | undefined): PracticeNumbers {
  const bands = stats?.memoryBands ?? { learning: 0, settling: 0, settled: 0 };
  const scheduled = bands.learning + bands.settling + bands.settled;
  return {
    due: stats?.quickPracticeWordCount ?? 0,
    settled: bands.settled,
    scheduled,
    settledPercent: scheduled > 0 ? Math.round((bands.settled / scheduled) * 100) : 0,
  };
}

export interface LevelTile {
  code: string;
  count: number;
}

/** The levels, largest first. */
export function topLevels(stats: VocabularyStats | undefined, limit: number): LevelTile[] {
  return [...(stats?.cefrDistribution ?? [])]
    .filter((entry) => entry.level)
    .sort((a, b) => b.count - a.count)
    .slice(0, limit)
    .map((entry) => ({ code: entry.level.toUpperCase(), count: entry.count }));
}

export interface ContextTile {
  code: string;
  label: string;
  count: number;
}

export function topContexts(
  stats: VocabularyStats | undefined,
  labelOf: (code: string) => string,
): ContextTile[] {
  return (stats?.contextDistribution ?? []).slice(0, 4).map((entry) => ({
    code: entry.context,
    label: labelOf(entry.context),
    count: entry.count,
  }));
}

const FALLBACK_CONTEXT_ICON = 'hashtag';

const ICON_GROUPS: readonly [string, readonly string[]][] = [
  ['stethoscope', ['medical']],
  ['pills', ['medicine', 'pharmacy']],
  ['heart-pulse', ['health', 'healthcare']],
  ['user-doctor', ['doctor']],
  ['hospital', ['hospital']],
  ['bone', ['anatomy']],
  ['brain', ['psychology', 'philosophy']],
  ['sack-dollar', ['finance', 'financial']],
  ['money-bill', ['money']],
  ['money-check-dollar', ['salary']],
  ['building-columns', ['bank', 'banking']],
  ['chart-line', ['economy', 'investment']],
  ['calculator', ['accounting']],
  ['receipt', ['tax']],
  ['briefcase', ['business', 'work', 'job', 'office', 'career']],
  ['handshake', ['meeting']],
  ['bullhorn', ['marketing']],
  ['rocket', ['startup', 'space']],
  ['scale-balanced', ['legal']],
  ['gavel', ['law', 'court']],
  ['shield-halved', ['defense', 'military', 'army']],
  ['handcuffs', ['police']],
  ['microchip', ['tech', 'technology', 'hardware']],
  ['code', ['software', 'code', 'coding', 'programming', 'developer']],
  ['laptop', ['computer']],
  ['database', ['data', 'database']],
  ['network-wired', ['network']],
  ['lock', ['security']],
  ['robot', ['ai', 'robotics']],
  ['flask', ['science', 'chemistry']],
  ['dna', ['biology']],
  ['atom', ['physics']],
  ['square-root-variable', ['math', 'mathematics']],
  ['gears', ['engineering']],
  ['star', ['astronomy']],
  ['plane', ['travel', 'flight']],
  ['plane-departure', ['airport']],
  ['suitcase-rolling', ['tourism']],
  ['hotel', ['hotel']],
  ['bus', ['transport', 'transportation']],
  ['car', ['car', 'driving']],
  ['utensils', ['food', 'restaurant']],
  ['kitchen-set', ['cooking', 'kitchen']],
  ['mug-hot', ['coffee', 'daily', 'routine']],
  ['wine-glass', ['drink']],
  ['basketball', ['sport', 'sports', 'basketball']],
  ['futbol', ['football', 'soccer']],
  ['dumbbell', ['fitness', 'gym']],
  ['person-running', ['running']],
  ['spa', ['yoga']],
  ['music', ['music']],
  ['palette', ['art', 'design']],
  ['camera', ['photography']],
  ['film', ['movie', 'movies', 'film', 'cinema']],
  ['masks-theater', ['theatre', 'theater']],
  ['gamepad', ['game', 'games', 'gaming']],
  ['newspaper', ['news', 'media']],
  ['landmark', ['politics', 'government']],
  ['landmark-dome', ['history']],
  ['place-of-worship', ['religion']],
  ['graduation-cap', ['education', 'academic', 'university']],
  ['school', ['school']],
  ['file-pen', ['exam']],
  ['book-open-reader', ['study']],
  ['spell-check', ['grammar']],
  ['book-open', ['vocabulary', 'reading']],
  ['language', ['language', 'translation']],
  ['book', ['book', 'books', 'literature']],
  ['pen-nib', ['writing']],
  ['comments', ['conversation', 'chat', 'talk']],
  ['users', ['social', 'friends']],
  ['people-roof', ['family']],
  ['house', ['home', 'house']],
  ['cart-shopping', ['shopping']],
  ['shirt', ['fashion', 'clothes']],
  ['tree', ['nature']],
  ['leaf', ['environment']],
  ['paw', ['animal', 'animals']],
  ['cloud-sun', ['weather']],
  ['bolt', ['energy']],
  ['wheat-awn', ['agriculture']],
  ['water', ['ocean']],
];

/** Context word → icon name of the solid icon font. */
const CONTEXT_ICONS: ReadonlyMap<string, string> = new Map(
  ICON_GROUPS.flatMap(([icon, keys]) => keys.map((key) => [key, icon] as const)),
);

const knownIcons = new Map<string, boolean>();

/** Whether the solid icon font draws `name` (its stylesheet gives the class a glyph). */
function iconFontHas(name: string): boolean {
  if (!/^[a-z0-9-]+$/.test(name)) return false;
  const known = knownIcons.get(name);
  if (known !== undefined) return known;
  const probe = document.createElement('i');
  probe.className = `fa-solid fa-${name}`;
  probe.style.display = 'none';
  document.body.appendChild(probe);
  const glyph = getComputedStyle(probe).getPropertyValue('--fa').trim();
  probe.remove();
  knownIcons.set(name, glyph !== '');
  return glyph !== '';
}

/** The icon of a context code: the table's, else the code's own words as an icon name. */
export function resolveContextIcon(code: string, hasIcon: (name: string) => boolean = iconFontHas): string {
  const normalised = code.toLowerCase().trim();
  const words = normalised.split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  const fromTable = [normalised, ...words].map((key) => CONTEXT_ICONS.get(key)).find(Boolean);
  if (fromTable) return fromTable;
  for (const name of [normalised, words.join('-')]) {
    if (name && hasIcon(name)) return name;
  }
  return FALLBACK_CONTEXT_ICON;
}
