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
      if (!html.includes(root) || !html.includes('</head>')) {
        throw new Error('index.html has no empty root element or no head to put the splash in');
      }
      // After the stylesheet: the script holds the parser until the stylesheet has come, so the
      // frame is complete, and can be drawn, as soon as the page is parsed.
      return html
        .replace(
          '</head>',
          `  <style>${splashFirstFrameStyle()}</style>\n    <script>${splashFirstFrameScript()}</script>\n  </head>`,
        )
        .replace(root, `<div id="root">${splashFirstFrameMarkup()}</div>`);
    },
  };
}
