// The design system's one entry point: screens take the theme, the scales, the brand marks,
// the layout metrics and every shared component from here.
//
// How its styles are written: a component's look is an inline style object built from the
// theme, its variants one table at the top of its file. Classes serve only what an element's
// own style cannot say (`:hover`, `:focus-visible`, pseudo-elements such as the hit area) and
// rules that long lists repeat on every row; a theme colour reaches such a class through a CSS
// variable set in the element's style.

export { ThemeProvider, useTheme } from '../theme/theme-provider';
export { PALETTES } from '../theme/palettes';
export { PALETTE_KEYS } from '../theme/palette-types';
export { radii, typography } from '../theme/scales';
export { withAlpha } from '../theme/color-math';
export {
  LOOKUP_GLASS_LEVELS,
  PANEL_GLASS,
  SHEET_GLASS,
  withGlassAlpha,
  type GlassPreset,
  type LookupGlassLevel,
} from './glass';

export { BrandMark, BrandGlyph, BrandWordmark } from './brand-mark';
export { BRAND_MARK_KEYS } from './brand-marks';

export { EngravedText, EngravedLabel, CardLabel, InfoRow } from './engraved-text';
export { measureEngravedMaxFontSize } from './engraved-measure';

export {
  EngravedArcLabel,
  EngravedBar,
  EngravedLine,
  EngravedProgressRing,
  EngravedSwitch,
  EngravedWell,
  LevelBadge,
} from './engraved-shapes';
export { AvatarBadge, NotificationBadge } from './badges';

export {
  getThemeLayoutMetrics,
  useThemeLayout,
  contentColumnStyle,
  CONTENT_MAX_WIDTH,
  TABLET_PAGE_TOP_PADDING,
} from './layout-metrics';
export { SectionTitle, EmptyState } from './page-containers';
export { useReducedMotion } from '../theme/use-reduced-motion';

export { Button } from './button';
export { oneLineStyle } from './one-line';
export { AppBottomSheet, NotificationDrawer, ActionMenu } from './sheets';
export { FilterBar, ChipSelector, type FilterGroup } from './filter-chips';
export { FilterRail, FilterPopover, measureFilterAnchor, FilterSheet, FilterStamp } from './filter-panels';
export { ContextTagInput } from './context-tag-input';
export { WeekRibbon, WeeklyProgressDays } from './week-views';
export { localizePartOfSpeech } from './part-of-speech';
