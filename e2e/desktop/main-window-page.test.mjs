// The interface in the real main window: the root decides it runs in the desktop main
// window, draws the page with rounded corners over the transparent window, and starts on
// sign-in for a learner who is signed out.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { startDesktop, waitFor } from './harness.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

test('the main window starts the interface on sign-in, drawn over a transparent window', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    script: `
      // The first screen, once the launch splash over it has gone.
      const deadline = Date.now() + 60000;
      let heading = null;
      while (Date.now() < deadline) {
        heading = document.querySelector('main h1');
        if (heading && !document.querySelector('[data-launch-splash]')) break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      const container = document.querySelector('[data-page-container]');
      report({
        heading: heading?.textContent ?? null,
        path: location.pathname,
        lang: document.documentElement.lang,
        dark: document.documentElement.classList.contains('dark'),
        pageBackground: getComputedStyle(document.body).backgroundColor,
        radius: container && getComputedStyle(container).borderTopLeftRadius,
        ground: container && getComputedStyle(container).backgroundColor,
      });`,
  });
  const main = await waitFor(() => program.allReports().find((entry) => entry.window === 'main')?.value, {
    what: 'the report of the main window',
  });
  assert.deepEqual(main, {
    heading: 'Sign in',
    path: '/login',
    lang: 'en',
    dark: true,
    pageBackground: 'rgba(0, 0, 0, 0)',
    radius: '12px',
    ground: 'rgb(26, 26, 26)',
  });
  await mkdir(screenshots, { recursive: true });
  await desktop.screenshot(path.join(screenshots, 'desktop-main-window.png'));
});
