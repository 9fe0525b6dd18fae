// The main window's own chrome on the real program under a window manager (openbox):
// the drag strip moves the window, the buttons minimise it, make it fullscreen and back
// and close it; Escape hides a shown capture panel; a right click shows the page's menu
// (never the web view's own) and its entry reloads the page. Leaves screenshots of the
// main window with its buttons and of the menu in the build's results folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import {
  buildDir,
  copyText,
  isViewable,
  pressKeys,
  startCaptureDesktop,
  waitFor,
  waitForShownPanel,
} from './capture-support.mjs';

const run = promisify(execFile);
const screenshots = path.join(buildDir, 'results', 'screenshots');

/** The learner's mouse and keyboard, on the test's display. */
function hands(env) {
  const xdotool = async (...args) => (await run('xdotool', args, { env })).stdout.trim();
  return {
    xdotool,
    moveTo: (x, y) => xdotool('mousemove', '--sync', String(Math.round(x)), String(Math.round(y))),
    press: (button = 1) => xdotool('mousedown', String(button)),
    release: (button = 1) => xdotool('mouseup', String(button)),
    click: (button = 1) => xdotool('click', String(button)),
  };
}

/** Position and size of a client window on the screen, and whether it is mapped. */
async function geometry(env, id) {
  const { stdout } = await run('xwininfo', ['-id', id], { env });
  const number = (label) => Number(stdout.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: number('Absolute upper-left X'),
    y: number('Absolute upper-left Y'),
    width: number('Width'),
    height: number('Height'),
    viewable: /Map State:\s+IsViewable/.test(stdout),
  };
}

/** Override-redirect windows on the screen (menus and tooltips of any program). */
async function shownPopups(env) {
  const { stdout } = await run('xwininfo', ['-root', '-children'], { env });
  const ids = [...stdout.matchAll(/^\s+(0x[0-9a-f]+)/gm)].map((m) => m[1]);
  const popups = [];
  for (const id of ids) {
    const info = (await run('xwininfo', ['-id', id], { env }).catch(() => ({ stdout: '' }))).stdout;
    if (/Override Redirect State:\s+yes/.test(info) && /Map State:\s+IsViewable/.test(info)) popups.push(id);
  }
  return popups;
}

test('main window chrome under a window manager', { timeout: 180000 }, async (t) => {
  const { desktop, env, program, main } = await startCaptureDesktop(t, { windowManager: true });
  const mouse = hands(env);
  await mkdir(screenshots, { recursive: true });
  const evaluate = (expression) => main.invoke('page-eval', { expression });
  await waitFor(() => main.ready(), { what: 'the main page' });
  await waitFor(() => evaluate(`!!document.querySelector('[data-testid="window-drag-strip"]')`), {
    timeout: 30000,
    what: 'the window controls',
  });
  // The only shown window titled Korvel is the main one (the capture panel is hidden).
  const [mainId] = (await mouse.xdotool('search', '--onlyvisible', '--name', '^Korvel$')).split('\n');
  assert.ok(mainId, 'the main window is shown');

  /** The centre of a page element on the screen. */
  async function onScreen(selector) {
    const rect = await evaluate(
      `(() => { const r = document.querySelector('${selector}').getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`,
    );
    const window = await geometry(env, mainId);
    return { x: window.x + rect.x, y: window.y + rect.y };
  }

  /** Moves the pointer over the window so the buttons show, then clicks one. */
  async function clickButton(name) {
    const window = await geometry(env, mainId);
    // The launch splash of a fresh page lies over everything until it has gone. A page that
    // loaded under a still pointer learns the pointer is over it from its next move: move it a
    // pixel at each look.
    let nudge = 0;
    await waitFor(
      async () => {
        nudge = 1 - nudge;
        await mouse.moveTo(window.x + window.width / 2 + nudge, window.y + window.height / 2);
        return evaluate(
          `!document.querySelector('[data-launch-splash]') && document.querySelector('[data-testid="window-buttons"]').style.pointerEvents === 'auto'`,
        );
      },
      { what: 'the window buttons to show' },
    );
    const target = await onScreen(`[data-window-button="${name}"]`);
    await mouse.moveTo(target.x, target.y);
    await mouse.click();
  }

  await t.test('the buttons show only while the pointer is over the window', async () => {
    await mouse.moveTo(5, 5);
    const buttons = `document.querySelector('[data-testid="window-buttons"]').style`;
    await waitFor(async () => (await evaluate(`${buttons}.opacity`)) === '0', {
      what: 'the buttons to hide',
    });
    const window = await geometry(env, mainId);
    await mouse.moveTo(window.x + 200, window.y + 200);
    await waitFor(async () => (await evaluate(`${buttons}.opacity`)) === '1', {
      what: 'the buttons to show',
    });
    // Let the 160 ms reveal finish before the picture.
    await waitFor(
      async () =>
        (await evaluate(
          `getComputedStyle(document.querySelector('[data-testid="window-buttons"]')).opacity`,
        )) === '1',
      {
        what: 'the reveal to finish',
      },
    );
    await desktop.screenshot(path.join(screenshots, 'desktop-main-window-controls.png'));
  });

  await t.test('dragging the strip moves the window with the pointer', async () => {
    const before = await geometry(env, mainId);
    const start = { x: before.x + 300, y: before.y + 10 };
    await evaluate(
      `document.querySelector('[data-testid="window-drag-strip"]').addEventListener('pointerdown', () => { window.__stripPressed = true; }, { once: true }); true`,
    );
    await mouse.moveTo(start.x, start.y);
    await mouse.press();
    await waitFor(() => evaluate('window.__stripPressed === true'), { what: 'the press on the strip' });
    // Bridge calls are served in order: once this one is answered, the drag has been handed to the window manager.
    await main.invoke('get_capture_shortcut');
    const delta = { x: -150, y: 120 };
    await waitFor(
      async () => {
        await mouse.moveTo(start.x + delta.x / 2, start.y + delta.y / 2);
        await mouse.moveTo(start.x + delta.x, start.y + delta.y);
        const now = await geometry(env, mainId);
        return now.x === before.x + delta.x && now.y === before.y + delta.y;
      },
      { what: 'the window to follow the pointer' },
    );
    await mouse.release();
    const after = await geometry(env, mainId);
    assert.deepEqual([after.width, after.height], [before.width, before.height]);
  });

  await t.test('minimise takes the window off the screen; focusing it brings it back', async () => {
    await clickButton('minimize');
    await waitFor(async () => !(await geometry(env, mainId)).viewable, {
      what: 'the window to be minimised',
    });
    assert.equal(await main.invoke('plugin:window|is_minimized'), true);
    await main.invoke('focus_main_window');
    await waitFor(async () => (await geometry(env, mainId)).viewable, { what: 'the window back' });
  });

  await t.test('fullscreen covers the screen with black behind the page, and leaves it again', async () => {
    const before = await geometry(env, mainId);
    await clickButton('fullscreen');
    await waitFor(
      async () => {
        const now = await geometry(env, mainId);
        return now.x === 0 && now.y === 0 && now.width === 1920 && now.height === 1080;
      },
      { what: 'the window to cover the screen' },
    );
    assert.equal(await evaluate('getComputedStyle(document.body).backgroundColor'), 'rgb(0, 0, 0)');
    assert.equal(await main.invoke('plugin:window|is_fullscreen'), true);
    await clickButton('fullscreen');
    await waitFor(
      async () => {
        const now = await geometry(env, mainId);
        return now.width === before.width && now.height === before.height && now.x === before.x;
      },
      { what: 'the window back at its size' },
    );
    assert.equal(await evaluate('getComputedStyle(document.body).backgroundColor'), 'rgba(0, 0, 0, 0)');
  });

  await t.test('Escape hides a shown capture panel and leaves the main window alone', async () => {
    await copyText(env, 'Fernweh');
    await pressKeys(env, 'ctrl+shift+v');
    const panel = await waitForShownPanel(env);
    await mouse.xdotool('windowactivate', '--sync', mainId);
    await mouse.xdotool('key', 'Escape');
    await waitFor(async () => !(await isViewable(env, panel.id)), { what: 'the panel to hide' });
    assert.equal((await geometry(env, mainId)).viewable, true);
    assert.equal(await main.invoke('plugin:window|is_minimized'), false);
  });

  await t.test('the window states answer what the windows are', async () => {
    const ask = async (command, label) => main.invoke(`plugin:window|${command}`, { label });
    assert.deepEqual(
      {
        mainOnTop: await ask('is_always_on_top', 'main'),
        panelOnTop: await ask('is_always_on_top', 'capture'),
        mainMaximizable: await ask('is_maximizable', 'main'),
        panelMaximizable: await ask('is_maximizable', 'capture'),
        closable: await ask('is_closable', 'main'),
        minimizable: await ask('is_minimizable', 'main'),
        enabled: await ask('is_enabled', 'main'),
      },
      {
        mainOnTop: false,
        panelOnTop: true,
        mainMaximizable: true,
        panelMaximizable: false,
        closable: true,
        minimizable: true,
        enabled: true,
      },
    );
  });

  await t.test("a right click shows the page's menu, never the web view's, and Reload reloads", async () => {
    const window = await geometry(env, mainId);
    const popupsBefore = await shownPopups(env);
    await evaluate('window.__beforeReload = true');
    await mouse.moveTo(window.x + 400, window.y + 300);
    await mouse.click(3);
    await waitFor(() => evaluate(`!!document.querySelector('[role="menu"]')`), { what: "the page's menu" });
    assert.deepEqual(await shownPopups(env), popupsBefore, 'no menu window of the web view');
    await desktop.screenshot(path.join(screenshots, 'desktop-window-context-menu.png'));

    const item = await onScreen('[role="menuitem"]');
    await mouse.moveTo(item.x, item.y);
    await mouse.click();
    // A question sent while the old page unloads is never answered: each one gets 2 s.
    const unanswered = () => new Promise((resolve) => setTimeout(resolve, 2000, false));
    await waitFor(
      async () =>
        (await Promise.race([evaluate('window.__beforeReload === undefined'), unanswered()])) === true,
      {
        timeout: 30000,
        what: 'the page to reload',
      },
    );
  });

  await t.test('close ends the program with status 0', async () => {
    await waitFor(() => evaluate(`!!document.querySelector('[data-window-button="close"]')`), {
      timeout: 30000,
      what: 'the controls after the reload',
    });
    await clickButton('close');
    const ended = await program.exited();
    assert.equal(ended.code, 0, ended.stderr);
  });
});
