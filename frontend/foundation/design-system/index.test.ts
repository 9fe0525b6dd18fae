import { describe, expect, it } from 'vitest';
import * as designSystem from './index';

// Screens take every shared piece from the one entry point; a name missing here breaks them.
const EXPORTS = {
  theme: ['useTheme', 'ThemeProvider', 'PALETTES', 'PALETTE_KEYS'],
  scales: ['radii', 'typography', 'withAlpha'],
  glass: ['LOOKUP_GLASS_LEVELS', 'PANEL_GLASS', 'SHEET_GLASS', 'withGlassAlpha'],
  brand: ['BrandMark', 'BrandGlyph', 'BrandWordmark', 'BRAND_MARK_KEYS'],
  text: ['EngravedText', 'EngravedLabel', 'CardLabel', 'InfoRow', 'measureEngravedMaxFontSize'],
  shapes: [
    'EngravedArcLabel',
    'EngravedBar',
    'EngravedLine',
    'EngravedProgressRing',
    'EngravedSwitch',
    'EngravedWell',
    'LevelBadge',
    'AvatarBadge',
    'NotificationBadge',
  ],
  layout: [
    'getThemeLayoutMetrics',
    'useThemeLayout',
    'contentColumnStyle',
    'CONTENT_MAX_WIDTH',
    'TABLET_PAGE_TOP_PADDING',
    'SectionTitle',
    'EmptyState',
    'useReducedMotion',
  ],
  button: ['Button'],
  overlays: ['AppBottomSheet', 'NotificationDrawer', 'ActionMenu'],
  filters: [
    'FilterBar',
    'FilterRail',
    'FilterPopover',
    'measureFilterAnchor',
    'FilterSheet',
    'FilterStamp',
    'ChipSelector',
    'ContextTagInput',
  ],
  week: ['WeekRibbon', 'WeeklyProgressDays'],
  partsOfSpeech: ['localizePartOfSpeech'],
};

describe('the design-system entry point', () => {
  it.each(Object.entries(EXPORTS))('exports every %s name', (_family, names) => {
    const missing = names.filter((name) => (designSystem as Record<string, unknown>)[name] === undefined);
    expect(missing).toEqual([]);
  });
});
