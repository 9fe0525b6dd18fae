// The capture panel's window grows with its content and shrinks only for a new text.

/** Slack so that small layout changes do not resize the window. */
const RESIZE_SLACK = 8;
/** The panel's border, added to the content's height. */
const PANEL_BORDER = 2;

/**
 * Remembers the tallest height sent for the current text and answers the height to send for
 * a content height, or null when the window is already tall enough.
 */
export function createPanelResizeMemory() {
  let text: string | null = null;
  let tallest = 0;
  return (currentText: string, contentHeight: number): number | null => {
    if (currentText !== text) {
      text = currentText;
      tallest = 0;
    }
    const height = contentHeight + PANEL_BORDER;
    if (height <= tallest + RESIZE_SLACK) return null;
    tallest = height;
    return height;
  };
}
