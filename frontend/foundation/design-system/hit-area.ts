import type { CSSProperties } from 'react';

// Small controls catch presses a little beyond the box they draw. A transparent ::after, inset
// outwards by the extension, takes the presses for its control and paints nothing, so layout and
// look stay as they are. A control that is not positioned yet becomes `relative` to anchor it.

const HIT_AREA_CLASS = "relative after:absolute after:content-[''] after:inset-[calc(var(--hit-area)*-1)]";

/**
 * Class name and style that extend a control's pressable region by `px` on every side of its
 * drawn box. The ::after is placed from the inside of the border, so a bordered control passes
 * its border width to keep the extension measured from the outside.
 */
export function hitArea(px: number, border = 0): { className: string; style: CSSProperties } {
  return { className: HIT_AREA_CLASS, style: { ['--hit-area' as string]: `${px + border}px` } };
}
