// The five tabs of the signed-in area, in the order the tab bar shows them.
import { routeTo } from './addresses';

export type TabIconKey = 'statistics' | 'wordbank' | 'home' | 'practices' | 'profile';

export interface Tab {
  /** Route file inside the signed-in group. */
  route: 'statistics' | 'vocabularys' | 'index' | 'practices' | 'profile';
  path: string;
  titleKey: 'tabs.statistics' | 'tabs.vocabulary' | 'tabs.home' | 'tabs.practices' | 'tabs.profile';
  icon: TabIconKey;
}

export const TABS: readonly Tab[] = [
  { route: 'statistics', path: routeTo.statistics(), titleKey: 'tabs.statistics', icon: 'statistics' },
  { route: 'vocabularys', path: routeTo.wordBank(), titleKey: 'tabs.vocabulary', icon: 'wordbank' },
  { route: 'index', path: routeTo.home(), titleKey: 'tabs.home', icon: 'home' },
  { route: 'practices', path: routeTo.practices(), titleKey: 'tabs.practices', icon: 'practices' },
  { route: 'profile', path: routeTo.profile(), titleKey: 'tabs.profile', icon: 'profile' },
];

/** The solid glyph of the icon font that draws each tab icon. */
export const TAB_GLYPHS: Readonly<Record<TabIconKey, string>> = {
  statistics: 'chart-simple',
  wordbank: 'bookmark',
  home: 'house',
  practices: 'brain',
  profile: 'user',
};
