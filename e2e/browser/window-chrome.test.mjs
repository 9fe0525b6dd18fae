// The desktop main window's chrome as Chromium lays it out, with a stand-in host bridge
// that records the window operations: the buttons' reveal, what lies above what, the
// room kept free at the top, and the three branches of Escape. Also the tabs of the
// signed-in area, which keep their screen (and its scroll position) while hidden.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { signedInStorage, startBrowserHarness } from './support/browser-harness.mjs';

let harness;
before(async () => {
  harness = await startBrowserHarness();
});
after(async () => {
  await harness?.close();
});

/** A host bridge for the main window; `window.__host` holds what the page asked of it. */
function fakeMainWindowBridge() {
  const host = { operations: [], commands: [], panelShown: false };
  window.__host = host;
  const currentWindow = {
    label: 'main',
    startDragging: async () => void host.operations.push('startDragging'),
    minimize: async () => void host.operations.push('minimize'),
    setFullscreen: async (value) => void host.operations.push(`setFullscreen ${value}`),
    close: async () => void host.operations.push('close'),
    hide: async () => void host.operations.push('hide'),
  };
  window.hostBridge = {
    core: {
      invoke: async (command) => {
        host.commands.push(command);
        if (command === 'hide_capture_panel') {
          const wasShown = host.panelShown;
          host.panelShown = false;
          return wasShown;
        }
        if (command === 'set_app_icon' || command === 'set_tray_menu') return null;
        throw `Command ${command} not found`;
      },
    },
    event: { listen: async () => () => {}, emit: async () => {}, emitTo: async () => {} },
    window: { getCurrentWindow: () => currentWindow },
    webviewWindow: { getCurrentWebviewWindow: () => currentWindow },
  };
}

const host = (page) => page.evaluate(() => ({ ...window.__host }));
const buttonsStyle = (page) =>
  page.getByTestId('window-buttons').evaluate((element) => {
    const style = getComputedStyle(element);
    return { opacity: style.opacity, pointerEvents: style.pointerEvents };
  });

describe('desktop main window chrome', () => {
  it('reveals the buttons only while the pointer is over the window; the strip drags regardless', async () => {
    const page = await harness.openPage('/login', { initScript: fakeMainWindowBridge });
    await page.getByTestId('window-buttons').waitFor({ state: 'attached' });
    await page.mouse.move(600, 400);
    await page.dispatchEvent('html', 'pointerleave');
    await page.waitForFunction(
      () => getComputedStyle(document.querySelector('[data-testid="window-buttons"]')).opacity === '0',
    );
    assert.equal((await buttonsStyle(page)).pointerEvents, 'none');
    // A click where the hidden close button is reaches the page below, not the button.
    const close = await page.locator('[data-window-button="close"]').boundingBox();
    assert.notEqual(
      await page.evaluate(
        ({ x, y }) =>
          document.elementFromPoint(x, y)?.closest('[data-window-button]')?.dataset.windowButton ?? null,
        {
          x: close.x + close.width / 2,
          y: close.y + close.height / 2,
        },
      ),
      'close',
    );
    await page.mouse.move(200, 10);
    await page.mouse.down();
    await page.mouse.up();
    assert.deepEqual((await host(page)).operations, ['startDragging']);

    await page.mouse.move(600, 300);
    await page.waitForFunction(
      () => getComputedStyle(document.querySelector('[data-testid="window-buttons"]')).opacity === '1',
    );
    assert.equal((await buttonsStyle(page)).pointerEvents, 'auto');
    await harness.screenshot(page, 'desktop-chrome-buttons');
  });

  it('lays the strip over every screen and the buttons over the strip, inside the 40 px clearance', async () => {
    const page = await harness.openPage('/login', { initScript: fakeMainWindowBridge, width: 1280 });
    await page.mouse.move(600, 300);
    const layout = await page.evaluate(() => {
      const strip = document.querySelector('[data-testid="window-drag-strip"]').getBoundingClientRect();
      const buttons = [...document.querySelectorAll('[data-window-button]')].map((button) => {
        const rect = button.getBoundingClientRect();
        const top = document.elementFromPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
        return {
          name: button.dataset.windowButton,
          onTop: top?.closest('[data-window-button]') === button,
          rect,
        };
      });
      const onStrip = document.elementFromPoint(strip.x + 100, strip.y + 10);
      return {
        strip: {
          left: strip.left,
          top: strip.top,
          height: strip.height,
          right: window.innerWidth - strip.right,
        },
        stripOnTop: onStrip?.dataset.testid === 'window-drag-strip',
        buttons,
      };
    });
    assert.deepEqual(layout.strip, { left: 0, top: 0, height: 22, right: 140 });
    assert.equal(layout.stripOnTop, true, 'the strip lies above the page');
    assert.deepEqual(
      layout.buttons.map(({ name, onTop }) => [name, onTop]),
      [
        ['minimize', true],
        ['fullscreen', true],
        ['close', true],
      ],
    );
    const [minimize, , close] = layout.buttons.map((button) => button.rect);
    assert.equal(minimize.top, 10);
    assert.equal(1280 - close.right, 12);
    // Buttons and their 2 px shadow stay within the room screens keep free.
    assert.ok(close.bottom + 2 <= 40, `buttons end at ${close.bottom + 2}`);
  });

  it('Escape hides a shown capture panel, else leaves fullscreen, else minimises', async () => {
    const page = await harness.openPage('/login', { initScript: fakeMainWindowBridge });
    await page.getByTestId('window-buttons').waitFor({ state: 'attached' });
    await page.evaluate(() => (window.__host.panelShown = true));

    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.__host.commands.includes('hide_capture_panel'));
    assert.deepEqual((await host(page)).operations, [], 'the panel was hidden, the main window left alone');

    await page.mouse.move(600, 300);
    await page.locator('[data-window-button="fullscreen"]').click();
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(0, 0, 0)');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.__host.operations.includes('setFullscreen false'));
    assert.equal(
      await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
      'rgba(0, 0, 0, 0)',
    );

    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.__host.operations.includes('minimize'));
    assert.deepEqual((await host(page)).operations, [
      'setFullscreen true',
      'setFullscreen false',
      'minimize',
    ]);
  });

  it('a right click opens the page menu at the pointer and Escape only closes it', async () => {
    const page = await harness.openPage('/login', { initScript: fakeMainWindowBridge });
    await page.getByTestId('window-buttons').waitFor({ state: 'attached' });
    await page.mouse.click(1270, 790, { button: 'right' });
    const menu = page.getByRole('menu');
    const box = await menu.boundingBox();
    assert.deepEqual([box.x, box.y, box.width], [1280 - 168 - 8, 800 - 38 - 8, 168]);
    await harness.screenshot(page, 'desktop-context-menu');
    await page.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });
    assert.deepEqual((await host(page)).operations, []);
    assert.deepEqual(
      (await host(page)).commands.filter((command) => command === 'hide_capture_panel'),
      [],
    );
  });
});

describe('tabs of the signed-in area', () => {
  it('a tab keeps its screen and scroll position while the learner is on another', async () => {
    // A narrow window, where the statistics screen scrolls as a whole.
    const page = await harness.openPage('/statistics', {
      width: 600,
      storage: signedInStorage(),
      api: (request) =>
        new URL(request.url()).pathname === '/v1/preferences'
          ? // No help-guide tour over the tabs.
            { body: { data: { onboardingCompletedAt: '2026-01-01T00:00:00Z', helpGuideEnabled: false } } }
          : undefined,
    });
    const statistics = page.getByTestId('statistics');
    await statistics.waitFor();
    // Give the screen something to scroll, and scroll it.
    await statistics.evaluate((main) => {
      main.style.overflowY = 'auto';
      main.style.minHeight = '0';
      main.style.flexBasis = '0';
      const tall = document.createElement('div');
      tall.id = 'tall-content';
      tall.style.height = '4000px';
      // The screen lays its cards out in a flex column, which would shrink it to fit.
      tall.style.flexShrink = '0';
      main.append(tall);
      main.scrollTop = 900;
      main.dispatchEvent(new Event('scroll'));
    });
    assert.equal(await statistics.evaluate((main) => main.scrollTop), 900);

    await page.getByRole('tab', { name: 'Vocabulary' }).click();
    // Kept mounted but hidden while the other tab shows.
    await statistics.waitFor({ state: 'hidden' });
    await page.getByRole('tab', { name: 'Statistics' }).click();
    await statistics.waitFor();
    assert.equal(await page.locator('#tall-content').count(), 1, 'the same screen, not a new one');
    assert.equal(await statistics.evaluate((main) => main.scrollTop), 900);
  });
});
