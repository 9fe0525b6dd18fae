// Printing and keeping HTML documents (the word export's review page, the worksheets): printed
// by the web engine from an invisible frame, or kept as a file, through the native save dialog
// in the desktop windows and as a download in a plain browser.
import { saveExportFile } from '../../bridge/host-commands';
import { isDesktopShell } from '../../bridge/desktop-shell';

/** How long a print frame and a download's object URL are kept after use. */
export const RELEASE_DELAY_MS = 60_000;

/** "&", "<", ">" and the double quote as entities, so text never becomes markup. */
export function escapeHtml(text: string): string {
  return text
    .replaceAll('&', '&amp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;');
}

/** Printing is offered by its callers only in a plain browser. */
function canPrintHtmlDocument(): boolean {
  return typeof document !== 'undefined' && !isDesktopShell();
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

/** Opens the web engine's print dialog for the document; fails when there is no page to print from. */
export async function printHtmlDocument(html: string): Promise<void> {
  if (typeof document === 'undefined') throw new Error('printHtmlDocument is web-only');
  const frame = document.createElement('iframe');
  frame.setAttribute('aria-hidden', 'true');
  Object.assign(frame.style, {
    position: 'fixed',
    right: '0',
    bottom: '0',
    width: '1px',
    height: '1px',
    opacity: '0',
    border: '0',
    pointerEvents: 'none',
  });
  document.body.appendChild(frame);
  try {
    const view = frame.contentWindow;
    const page = frame.contentDocument ?? view?.document;
    if (!view || !page) throw new Error('Could not open a print document');
    page.open();
    page.write(html);
    page.close();
    // The print dialog names a printed file after the page's title: while it is open, that is
    // the title of what is printed (its own title, else its heading). It is set before the two
    // frames, by which time the window has heard of it.
    const name = page.title.trim() || page.querySelector('h1')?.textContent?.trim() || '';
    const pageTitle = document.title;
    if (name) document.title = name;
    try {
      await nextFrame();
      await nextFrame();
      view.focus();
      view.print();
    } finally {
      document.title = pageTitle;
    }
  } finally {
    setTimeout(() => frame.remove(), RELEASE_DELAY_MS);
  }
}

/** Downloads the text as a file of that name. The object URL outlives the download's start. */
export function downloadTextFile(fileName: string, text: string, contentType: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: contentType }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_DELAY_MS);
}

/**
 * Keeps a text file the learner asked for: the native save dialog in the desktop windows
 * (a failure rejects; a cancelled dialog is none), a download in a plain browser.
 */
export async function keepTextFile(fileName: string, text: string, contentType: string): Promise<void> {
  if (isDesktopShell()) {
    await saveExportFile(fileName, text);
    return;
  }
  downloadTextFile(fileName, text, contentType);
}

/** Keeps an HTML document as a file of that name (see `keepTextFile`). */
function downloadHtmlDocument(fileName: string, html: string): Promise<void> {
  return keepTextFile(fileName, html, 'text/html;charset=utf-8');
}

/** A worksheet's way out: printed in a plain browser, kept as a file in the desktop windows. */
export async function printOrKeepHtmlDocument(fileName: string, html: string): Promise<void> {
  if (canPrintHtmlDocument()) await printHtmlDocument(html);
  else await downloadHtmlDocument(fileName, html);
}
