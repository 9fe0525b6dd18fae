// The main window as configured, the pages served from the embedded assets,
// and what the pages find in them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startDesktop, waitFor } from './harness.mjs';

test('the main window opens 1280 x 832 in the middle of a 1920 x 1080 screen and keeps its minimum size', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({ script: `report('shown')` });
  await program.reports(1);
  const main = await waitFor(
    async () => {
      const geometry = await desktop.windowGeometry('Korvel');
      return geometry.mapped && geometry;
    },
    { what: 'the main window to map' },
  );
  assert.deepEqual(
    { x: main.x, y: main.y, width: main.width, height: main.height },
    { x: 320, y: 124, width: 1280, height: 832 },
  );
  const hints = await desktop.x11('xprop', '-id', main.id, 'WM_NORMAL_HINTS');
  assert.match(hints, /program specified minimum size: 1024 by 700/);
  assert.doesNotMatch(hints, /maximum size/);
});

test('pages get the embedded assets with their types, every route gets the page, and hostBridge is complete', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    script: `
      // The capture panel's page, created hidden a few seconds after start-up, reports nothing.
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      const served = async (address) => {
        const response = await fetch(address);
        const body = await response.text();
        return { status: response.status, type: response.headers.get('content-type'), page: body.includes('<div id="root">') };
      };
      const stylesheet = document.querySelector('link[rel="stylesheet"]').getAttribute('href');
      const bundle = document.querySelector('link[rel="modulepreload"]').getAttribute('href');
      const current = hostBridge.window.getCurrentWindow();
      report({
        origin: location.origin,
        route: await served('/vocabulary/42'),
        queryAndFragment: await served('/index.html?from=test#top'),
        missingScript: await served('/assets/missing-0000.js'),
        stylesheet: await served(stylesheet),
        bundle: await served(bundle),
        font: await served('/__test__/mark.ttf'),
        groups: Object.keys(hostBridge).sort(),
        label: current.label,
        sameWindow: hostBridge.webviewWindow.getCurrentWebviewWindow().label,
        name: await hostBridge.app.getName(),
        version: await hostBridge.app.getVersion(),
        identifier: await hostBridge.app.getIdentifier(),
      });`,
  });
  // The capture panel's page runs the script too; this test reads the main window's report.
  const found = await waitFor(() => program.allReports().find((entry) => entry.window === 'main')?.value, {
    timeout: 30000,
    what: "the main window's report",
  });
  assert.equal(found.origin, 'korvel-app://localhost');
  assert.deepEqual(found.route, { status: 200, type: 'text/html', page: true });
  assert.deepEqual(found.queryAndFragment, {
    status: 200,
    type: 'text/html',
    page: true,
  });
  // The page's signature wins over the ".js" of the path.
  assert.deepEqual(found.missingScript, {
    status: 200,
    type: 'text/html',
    page: true,
  });
  assert.deepEqual(found.stylesheet, {
    status: 200,
    type: 'text/css',
    page: false,
  });
  assert.deepEqual(found.bundle, {
    status: 200,
    type: 'text/javascript',
    page: false,
  });
  assert.deepEqual(found.font, {
    status: 200,
    type: 'application/font-sfnt',
    page: false,
  });
  assert.deepEqual(found.groups, [
    'app',
    'autostart',
    'clipboardManager',
    'core',
    'deepLink',
    'dialog',
    'dpi',
    'event',
    'globalShortcut',
    'image',
    'menu',
    'mocks',
    'path',
    'shell',
    'tray',
    'webview',
    'webviewWindow',
    'window',
  ]);
  assert.equal(found.label, 'main');
  assert.equal(found.sameWindow, 'main');
  assert.deepEqual([found.name, found.version, found.identifier], ['Korvel', '1.0.3', 'app.korvel.desktop']);
});

test('local storage written in one run is read in the next', async (t) => {
  const desktop = await startDesktop(t);
  const first = desktop.launch({
    script: `
      localStorage.setItem('korvel.e2e.kept', 'from the first run');
      report(localStorage.getItem('korvel.e2e.kept'));
      await hostBridge.window.getCurrentWindow().close();`,
  });
  assert.deepEqual(await first.reports(1), ['from the first run']);
  assert.equal((await first.exited()).code, 0);

  const second = desktop.launch({
    script: `report(localStorage.getItem('korvel.e2e.kept'))`,
  });
  assert.deepEqual(await second.reports(1), ['from the first run']);
});
