import type { Plugin } from 'vite';
import {
  splashFirstFrameMarkup,
  splashFirstFrameScript,
  splashFirstFrameStyle,
} from '../foundation/root/splash-frame';

/**
 * Writes the launch splash's first frame into the page's document: the window draws it as soon
 * as the document is parsed, while the script bundle is still loading, and the interface
 * replaces it with the splash itself when it first renders.
 */
export function splashFirstFrame(): Plugin {
  return {
    name: 'korvel-splash-first-frame',
    transformIndexHtml(html) {
      const root = '<div id="root"></div>';
      if (!html.includes(root) || !html.includes('</title>')) {
        throw new Error('index.html has no empty root element or no title to put the splash after');
      }
      // Before the stylesheet: a script after a stylesheet still loading would wait for it.
      return html
        .replace(
          '</title>',
          `</title>\n    <style>${splashFirstFrameStyle()}</style>\n    <script>${splashFirstFrameScript()}</script>`,
        )
        .replace(root, `<div id="root">${splashFirstFrameMarkup()}</div>`);
    },
  };
}
