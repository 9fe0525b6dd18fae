import type { CSSProperties } from 'react';

// A line that stays one line and ends in an ellipsis when it runs out of room clips what it
// draws at its box. Its box starts at the top of the line, the font's ascent, and the accents
// over capitals (É, Ê, Å) reach above that: at caption sizes they were cut off. The box reaches
// higher inside by the room they need and as much higher outside, so it takes the place it took.
const ACCENT_ROOM = '0.3em';

/** One line, cut with an ellipsis, with room above for accented capitals. */
export const oneLineStyle: CSSProperties = {
  whiteSpace: 'nowrap',
  overflow: 'hidden',
  textOverflow: 'ellipsis',
  paddingTop: ACCENT_ROOM,
  marginTop: `-${ACCENT_ROOM}`,
};
