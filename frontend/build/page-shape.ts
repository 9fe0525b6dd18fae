import type { Plugin } from 'vite';

/**
 * Gives the built page its shipped shape: the stylesheet preloaded and linked in the head,
 * the script bundle loaded with `defer` as the last element of the body.
 */
export function pageShape(): Plugin {
  return {
    name: 'korvel-page-shape',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        const scripts: string[] = [];
        let page = html.replace(/[ \t]*<script type="module"[^>]*><\/script>\n?/g, (tag) => {
          scripts.push(tag.trim().replace('<script ', '<script defer '));
          return '';
        });
        page = page.replace(
          /([ \t]*)<link rel="stylesheet"([^>]*) href="([^"]+)">/g,
          (_tag, indent: string, attributes: string, href: string) =>
            `${indent}<link rel="preload" as="style"${attributes} href="${href}">\n` +
            `${indent}<link rel="stylesheet"${attributes} href="${href}">`,
        );
        return page.replace('</body>', `  ${scripts.join('\n    ')}\n  </body>`);
      },
    },
  };
}
