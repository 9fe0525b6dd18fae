import { describe, expect, it } from 'vitest';
import type { IndexHtmlTransformHook } from 'vite';
import { pageShape } from './page-shape';

const built = `<!doctype html>
<html lang="en">
  <head>
    <title>korvel</title>
    <script type="module" crossorigin src="/assets/index-a1.js"></script>
    <link rel="stylesheet" crossorigin href="/assets/index-b2.css">
  </head>
  <body>
    <noscript>You need to enable JavaScript to run this app.</noscript>
    <div id="root"></div>
  </body>
</html>`;

function shape(html: string): string {
  const transform = pageShape().transformIndexHtml as { handler: IndexHtmlTransformHook };
  return transform.handler.call({} as never, html, {} as never) as string;
}

describe('pageShape', () => {
  it('preloads the stylesheet and the bundle from the head and starts the bundle from the end of the body', () => {
    const page = shape(built);
    const head = page.slice(0, page.indexOf('</head>'));
    expect(head).not.toContain('<script');
    expect(head).toContain('<link rel="preload" as="style" crossorigin href="/assets/index-b2.css">');
    expect(head.indexOf('rel="preload"')).toBeLessThan(head.indexOf('rel="stylesheet"'));
    expect(head).toContain('<link rel="modulepreload" crossorigin href="/assets/index-a1.js">');
    expect(page).toMatch(
      /<div id="root"><\/div>\s*<script type="module">[^<]*import\("\/assets\/index-a1.js"\)[^<]*<\/script>\s*<\/body>/,
    );
  });
});
