// The interface in the real main window: the root decides it runs in the desktop main
// window, draws the page with rounded corners over the transparent window, and starts on
// sign-in for a learner who is signed out.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { startDesktop } from './harness.mjs';

const screenshots = path.join(
  process.env.KORVEL_BUILD_DIR ?? 'build-test',
  'results',
  'screenshots',
);

test('the main window starts the interface on sign-in, drawn over a transparent window', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    script: `
      // The capture panel's page, created hidden a few seconds after start-up, reports nothing.
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      const deadline = Date.now() + 15000;
      let heading = null;
      while (!heading && Date.now() < deadline) {
        heading = document.querySelector('main h1');
        if (!heading) await new Promise((resolve) => setTimeout(resolve, 50));
      }
      // The launch splash reports done after 1,050 ms.
      await new Promise((resolve) => setTimeout(resolve, 1300));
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
  const [main] = await program.reports(1);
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
