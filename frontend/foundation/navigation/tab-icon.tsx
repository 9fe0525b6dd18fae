import '../design-system/icon-font';
import { TAB_GLYPHS, type TabIconKey } from './tabs';

interface TabIconProps {
  icon: TabIconKey;
  size?: number;
  color?: string;
}

/** A tab's glyph of the icon font, solid style, drawn at 0.88 of the given size. */
export function TabIcon({ icon, size = 22, color }: TabIconProps) {
  return (
    <i
      aria-hidden="true"
      className={`fa-solid fa-${TAB_GLYPHS[icon]}`}
      style={{ fontSize: Math.round(0.88 * size), color, lineHeight: 1 }}
    />
  );
}
