// The design system's one entry point: screens take the theme, the scales, the brand marks,
// the layout metrics and every shared component from here.
//
// How its styles are written: a component's look is an inline style object built from the
// theme, its variants one table at the top of its file. Classes serve only what an element's
// own style cannot say (`:hover`, `:focus-visible`, pseudo-elements such as the hit area) and
// rules that long lists repeat on every row; a theme colour reaches such a class through a CSS
// variable set in the element's style.

export { ThemeProvider, useTheme } from '../theme/theme-provider';
export { PALETTES, DEFAULT_PALETTE, MIN_ACCENT_CYCLE_LENGTH, resolvePalette } from '../theme/palettes';
export { PALETTE_KEYS } from '../theme/palette-types';
export {
  APP_FONT_FAMILY,
  radii,
  typography,
  PLATE_LIFT,
  PLATE_SHADOW_OPACITY,
  HARD_TEXT_SHADOW_RADIUS_PX,
} from '../theme/scales';
export { luminanceOf, withAlpha } from '../theme/color-math';
export { IS_WINDOWS_DESKTOP } from '../theme/platform-flags';

export { BrandMark, BrandGlyph, BrandWordmark } from './brand-mark';
export {
  WORDMARK_LIP_RATIO,
  WORDMARK_LIP_OPACITY,
  WORDMARK_LIP_DEPTH,
  BRAND_MARKS,
  BRAND_MARK_KEYS,
  BrandMarkKey,
  DEFAULT_BRAND_MARK,
  BrandMarkGeometry,
  buildBrandMarkSvg,
  measureBrandGlyphBaselineY,
  resolveBrandMark,
} from './brand-marks';

export { EngravedText, EngravedLabel, CardLabel, InfoRow } from './engraved-text';
export {
  splitDropCapText,
  measureEngravedMonospaceWidth,
  measureEngravedDropCapPull,
  measureEngravedCapHeight,
  measureEngravedCapAccentRise,
  fitEngravedDropCapFontSize,
  measureEngravedInkCenterOffsetX,
  measureEngravedMaxFontSize,
  measureEngravedBoxHeight,
  measureEngravedBaselineY,
} from './engraved-measure';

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
  TABLET_MIN_WIDTH,
  SHORT_SCREEN_MAX_HEIGHT,
  TABLET_PAGE_TOP_PADDING,
  PHONE_PAGE_TOP_TRIM,
} from './layout-metrics';
export { SectionTitle, EmptyState } from './page-containers';
export { useReducedMotion } from '../theme/use-reduced-motion';

export { Button } from './button';
export { AppBottomSheet, NotificationDrawer, ActionMenu } from './sheets';
export { FilterBar, FilterTokenChip, ChipSelector, type FilterToken, type FilterGroup } from './filter-chips';
export { FilterRail, FilterPopover, measureFilterAnchor, FilterSheet, FilterStamp } from './filter-panels';
export { ContextTagInput } from './context-tag-input';
export { SpotlightTour, measureSpotlightTarget } from './spotlight-tour';
export { WeekRibbon, WEEK_RIBBON_WIDTH, WeeklyProgressDays } from './week-views';
export { POS_LABELS, POS_SHORT_LABELS, localizePartOfSpeech, shortenPartOfSpeech } from './part-of-speech';
