// Printing in the browser tests: the page's print frames keep the HTML they were asked to
// print instead of opening the print dialog, and a kept page is rendered to PDF and read back.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** An init script (openSignedInPage's `initScript`): every print frame's page lands in `window.printedPages`. */
export function keepPrintedPages() {
  window.printedPages = [];
  addEventListener('DOMContentLoaded', () =>
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          if (node.tagName !== 'IFRAME') continue;
          node.contentWindow.print = () =>
            window.printedPages.push(node.contentDocument.documentElement.outerHTML);
        }
      }
    }).observe(document.body, { childList: true }),
  );
}

/** The pages printed so far, once there are `count`. */
export async function printedPages(page, count = 1) {
  await page.waitForFunction((n) => window.printedPages.length >= n, count, { timeout: 30_000 });
  return page.evaluate(() => window.printedPages);
}

/**
 * Renders `html` to an A4 PDF at `pdfPath` in a new page of `context`, writes PNG pictures of
 * its pages beside it (`<pdfPath without .pdf>-<n>.png`) and gives its text, laid out.
 */
export async function renderToPdf(context, html, pdfPath) {
  const sheet = await context.newPage();
  await sheet.setContent(html);
  await sheet.pdf({ path: pdfPath, format: 'A4' });
  await sheet.close();
  await run('pdftoppm', ['-png', '-r', '70', pdfPath, pdfPath.replace(/\.pdf$/, '')]);
  return (await run('pdftotext', ['-layout', pdfPath, '-'])).stdout;
}
