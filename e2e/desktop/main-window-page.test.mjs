// The interface in the real main window: the root decides it runs in the desktop main
// window, draws the page with rounded corners over the transparent window, and starts on
// sign-in for a learner who is signed out.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { startDesktop, waitFor, watchFirstLook } from './harness.mjs';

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

// The colour of the screen in a square: the mean of each channel, from 0 to 1, by ImageMagick.
async function squareColour(desktop, x, y, side) {
  const text = await desktop.x11(
    'import',
    '-window',
    'root',
    '-crop',
    `${side}x${side}+${x}+${y}`,
    '+repage',
    '-format',
    '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]',
    'info:',
  );
  const [red, green, blue] = text.trim().split(' ').map(Number);
  return { red, green, blue };
}

// These screens have no GPU: the main window's page is painted without compositing, with or
// without a desktop compositor, and a place where the page turns transparent must show what the
// window shows there (the window's ground, #1A1A1A), never the pixels painted before.
for (const compositor of [false, true]) {
  test(`where the main window page turns transparent, nothing of what was painted there stays${compositor ? ' (with a compositor)' : ''}`, async (t) => {
    const desktop = await startDesktop(t, { compositor });
    const program = desktop.launch({
      page: '__test__/probe.html',
      script: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      document.documentElement.style.background = document.body.style.background = 'transparent';
      const box = document.createElement('div');
      box.style.cssText = 'position: fixed; left: 200px; top: 200px; width: 300px; height: 300px; background: #f00';
      document.body.append(box);
      const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      await frames();
      report('shown');
      await new Promise((done) => addEventListener('pointermove', done, { once: true }));
      box.remove();
      await frames();
      report('removed');`,
    });
    await program.reports(1);
    const window = await desktop.windowGeometry('Korvel');
    const [x, y] = [window.x + 300, window.y + 300];
    await waitFor(async () => (await squareColour(desktop, x, y, 100)).red > 0.99, {
      what: 'the red square shown',
    });
    await desktop.x11('xdotool', 'mousemove', String(window.x + 700), String(window.y + 600));
    await program.reports(2);
    const shown = await waitFor(
      async () => {
        const colour = await squareColour(desktop, x, y, 100);
        return colour.red < 0.99 && colour;
      },
      { what: 'the red square gone' },
    );
    const ground = 0x1a / 255;
    assert.ok(
      Object.values(shown).every((channel) => Math.abs(channel - ground) < 0.005),
      `the ground there, not ${JSON.stringify(shown)}`,
    );
  });
}

// On a composited desktop the main window, painted directly, gets its rounded corners from its
// shape: the desktop shows in them, and the page's ground just inside.
test('with a compositor the main window shows the desktop in its rounded corners', async (t) => {
  const desktop = await startDesktop(t, { compositor: true });
  const program = desktop.launch({
    script: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      while (document.querySelector('[data-launch-splash]') || !document.querySelector('main h1'))
        await new Promise((resolve) => setTimeout(resolve, 50));
      report('signed out');`,
  });
  await program.reports(1);
  const window = await desktop.windowGeometry('Korvel');
  const behind = await squareColour(desktop, 0, 0, 3);
  assert.deepEqual(await squareColour(desktop, window.x, window.y, 2), behind);
  assert.deepEqual(
    await squareColour(desktop, window.x + window.width - 2, window.y + window.height - 2, 2),
    behind,
  );
  assert.notDeepEqual(await squareColour(desktop, window.x + 12, window.y + 12, 2), behind);
});

// The X server fills a window as it maps it, and a compositor shows that at once: the shape must
// be on the window by then, or its first look has square corners of the ground. The screen is
// read, with and without a compositor, at the first moment it shows the window.
for (const compositor of [false, true]) {
  test(`the main window has its rounded corners from its first look${compositor ? ' (with a compositor)' : ''}`, async (t) => {
    const desktop = await startDesktop(t, { compositor });
    const firstLook = await watchFirstLook(t, desktop);
    desktop.launch();
    const seen = await firstLook();
    assert.deepEqual(seen.shapeAtMap, { corner: false, centre: true });
    const { corners, desktop: behind } = seen.firstLook;
    assert.deepEqual(corners, [behind, behind]);
  });
}
