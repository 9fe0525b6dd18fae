// The capture panel's window follows its content's height both ways: it grows as the content
// grows and shrinks as soon as the content is lower, so no empty part of the window stays
// under the panel (a transparent window shows that part black and it still takes clicks).

/** Slack so that small growth of the layout does not resize the window. */
const RESIZE_SLACK = 8;
/** The panel's border, added to the content's height. */
const PANEL_BORDER = 2;

/**
 * Remembers the height last sent for the current text and answers the height to send for a
 * content height: a lower one at once, a taller one when it passes the slack; else null.
 */
export function createPanelResizeMemory() {
  let text: string | null = null;
  let sent = 0;
  return (currentText: string, contentHeight: number): number | null => {
    if (currentText !== text) {
      text = currentText;
      sent = 0;
    }
    const height = contentHeight + PANEL_BORDER;
    const grows = height > sent + RESIZE_SLACK;
    const shrinks = sent > 0 && height < sent;
    if (!grows && !shrinks) return null;
    sent = height;
    return height;
  };
}
