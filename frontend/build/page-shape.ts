import type { Plugin } from 'vite';
import { startAfterFirstFrameScript } from '../foundation/root/splash-frame';

/**
 * Gives the built page its shipped shape: the stylesheet preloaded and linked in the head; the
 * script bundle preloaded from the head and started by a small script at the end of the body
 * once the page's first frame is on its way (see `startAfterFirstFrameScript`).
 */
export function pageShape(): Plugin {
  return {
    name: 'korvel-page-shape',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        const bundles: string[] = [];
        let page = html.replace(
          /[ \t]*<script type="module" crossorigin src="([^"]+)"><\/script>\n?/g,
          (_tag, src: string) => {
            bundles.push(src);
            return '';
          },
        );
        page = page.replace(
          /([ \t]*)<link rel="stylesheet"([^>]*) href="([^"]+)">/g,
          (_tag, indent: string, attributes: string, href: string) =>
            `${indent}<link rel="preload" as="style"${attributes} href="${href}">\n` +
            `${indent}<link rel="stylesheet"${attributes} href="${href}">`,
        );
        const preloads = bundles.map((src) => `<link rel="modulepreload" crossorigin href="${src}">`);
        const starters = bundles.map(
          (src) => `<script type="module">${startAfterFirstFrameScript(src)}</script>`,
        );
        return page
          .replace('</head>', `  ${preloads.join('\n    ')}\n  </head>`)
          .replace('</body>', `  ${starters.join('\n    ')}\n  </body>`);
      },
    },
  };
}
