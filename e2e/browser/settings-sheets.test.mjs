// The settings sheets in Chromium against the real local service, each on a page of its own
// as the profile screen shows it: every sheet draws its stored settings (a screenshot of each),
// the shortcut recorder reads real key events, and a theme the service failed to store is
// sent again after a restart instead of being undone by the fetched preferences.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  API_ORIGIN,
  launchBrowser,
  openSignedInPage,
  screenshotDir,
  startStaticServer,
} from './support/browser-harness.mjs';
import { buildTestPage } from './support/test-page.mjs';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

const pageSource = fileURLToPath(new URL('./settings-page/', import.meta.url));

let workDir;
let pages;
let service;
let browser;
let tokens;

const call = async (method, path, body) => (await callService(service.url, tokens, method, path, body))?.data;

before(async () => {
  workDir = await mkdtemp(join(tmpdir(), 'korvel-settings-'));
  await buildTestPage(pageSource, join(workDir, 'page'));
  pages = await startStaticServer(join(workDir, 'page'));
  service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
  browser = await launchBrowser();
  ({ tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery'));
  await mkdir(screenshotDir, { recursive: true });
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await pages?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

async function openSheet(sheet, { initScript, height = 900 } = {}) {
  const opened = await openSignedInPage(
    browser,
    `${pages.url}/#sheet=${sheet}&token=${tokens.access_token}`,
    {
      serviceUrl: service.url,
      tokens,
      initScript,
      viewport: { width: 430, height },
      reducedMotion: 'reduce',
    },
  );
  return opened;
}

const shot = (page, name) =>
  page.screenshot({ path: join(screenshotDir, `settings-${name}.png`), fullPage: true });

test('each sheet shows the learner’s stored settings', async () => {
  await call('PATCH', '/v1/preferences', {
    practiceModules: ['Cloze', 'Hangman', 'LetterGrid', 'SentenceBuilder'],
    lookupSections: ['definition', 'synonyms'],
    lookupGlass: 'clear',
    weeklyReportEnabled: true,
    captureDigestMinutes: 10,
    practiceTime: '18:30',
  });
  const sheets = [
    [
      'learning',
      'Practice Modules',
      async (page) => {
        // Until the stored settings have come, the sheet may show the defaults (every module).
        await page.waitForFunction(
          () => document.querySelectorAll('button[aria-pressed="true"]').length === 4,
        );
        assert.equal(await page.getByRole('button', { name: 'Hangman', pressed: true }).count(), 1);
      },
    ],
    [
      'profiles',
      'Learning profiles',
      (page) => page.getByRole('button', { name: /English/, pressed: true }).waitFor(),
    ],
    [
      'language',
      'App Language',
      (page) => page.getByRole('button', { name: /^System/, pressed: true }).waitFor(),
    ],
    ['feedback', 'HOW DO YOU FEEL?', () => {}],
    ['notifications', null, (page) => page.locator('[data-testid="notification-list"]').waitFor()],
    [
      'notification-settings',
      'Reminder Frequency',
      async (page) => {
        await page.getByRole('button', { name: '10 min', pressed: true }).waitFor();
        assert.equal(
          await page.getByRole('switch', { name: 'Weekly Report' }).getAttribute('aria-checked'),
          'true',
        );
      },
    ],
    ['theme', 'Color Palette', () => {}],
    [
      'lookup',
      'Glass',
      async (page) => {
        await page.getByRole('switch', { name: 'Synonyms', checked: true }).waitFor();
        await page.getByRole('button', { name: /CLEAR/, pressed: true }).waitFor();
      },
    ],
    ['desktop', 'Lookup Shortcut', () => {}],
  ];
  for (const [sheet, text, check] of sheets) {
    const { context, page } = await openSheet(sheet);
    try {
      if (text) await page.getByText(text, { exact: true }).first().waitFor();
      await check(page);
      await shot(page, sheet);
      assert.deepEqual(page.problems, [], sheet);
    } finally {
      await context.close();
    }
  }
});

// A stand-in host that answers the shortcut commands and keeps the calls, as the program's
// bridge would; the page then runs as in the desktop shell on Linux.
function fakeHost() {
  window.hostCalls = [];
  let shortcut = 'CmdOrCtrl+Shift+V';
  const answers = {
    get_capture_shortcut: () => shortcut,
    set_capture_shortcut: (args) => {
      shortcut = args.shortcut;
      return null;
    },
    suspend_capture_shortcut: () => null,
    resume_capture_shortcut: () => null,
    supports_global_shortcut: () => true,
    is_autostart_enabled: () => false,
    set_autostart_enabled: () => null,
  };
  window.hostBridge = {
    core: {
      invoke: async (command, args) => {
        window.hostCalls.push([command, args ?? null]);
        if (!answers[command]) throw `Command ${command} not found`;
        return answers[command](args ?? {});
      },
    },
    event: { listen: async () => () => {} },
    window: { getCurrentWindow: () => ({ label: 'main' }) },
    webviewWindow: { getCurrentWebviewWindow: () => ({ label: 'main' }) },
  };
}

test('the shortcut recorder reads real key presses: Super, letters by their key, dead keys', async () => {
  const { context, page } = await openSheet('desktop', { initScript: fakeHost });
  try {
    const button = page.getByRole('button', { name: /^Lookup Shortcut/ });
    await page.waitForFunction(() => document.body.textContent.includes('⌘⇧V'));
    const cdp = await context.newCDPSession(page);
    const CTRL = 2;
    const key = (type, key, code, modifiers, extra = {}) =>
      cdp.send('Input.dispatchKeyEvent', { type, key, code, modifiers, ...extra });
    const shortcutsSent = () =>
      page.evaluate(() =>
        window.hostCalls.filter(([command]) => command === 'set_capture_shortcut').map(([, a]) => a.shortcut),
      );

    // The Super key with V: on Linux the shortcut service takes it as Super.
    await button.click();
    await page.getByText('PRESS', { exact: true }).waitFor();
    await page.keyboard.press('Meta+KeyV');
    await page.waitForFunction(() => !document.body.textContent.includes('PRESS'));
    assert.deepEqual(await shortcutsSent(), ['Super+V']);

    // A Cyrillic layout names the K key "л"; the shortcut is the key, Ctrl+K.
    await button.click();
    await key('rawKeyDown', 'л', 'KeyK', CTRL, { windowsVirtualKeyCode: 75 });
    await key('keyUp', 'л', 'KeyK', CTRL, { windowsVirtualKeyCode: 75 });
    await page.waitForFunction(() => !document.body.textContent.includes('PRESS'));
    assert.deepEqual((await shortcutsSent()).at(-1), 'Ctrl+K');

    // A dead key waits for the next key: nothing is recorded, recording goes on, Escape ends it.
    await button.click();
    await key('rawKeyDown', 'Dead', 'Quote', CTRL, { windowsVirtualKeyCode: 222 });
    await key('keyUp', 'Dead', 'Quote', CTRL, { windowsVirtualKeyCode: 222 });
    await page.getByText('Press the combination you want. Esc cancels.').waitFor();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.body.textContent.includes('PRESS'));
    assert.equal((await shortcutsSent()).length, 2);
    const commands = await page.evaluate(() => window.hostCalls.map(([command]) => command));
    assert.equal(commands.filter((c) => c === 'suspend_capture_shortcut').length, 3);
    assert.equal(commands.filter((c) => c === 'resume_capture_shortcut').length, 3);
    await page.getByText('⌃K', { exact: true }).waitFor();
    await shot(page, 'desktop-recorded');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('a theme the service failed to store is kept over the fetched preferences and sent again', async () => {
  await call('PATCH', '/v1/preferences', { colorPalette: 'americana', themeMode: 'dark' });
  const { context, page } = await openSheet('theme');
  try {
    await page.getByRole('button', { name: /Americana/, pressed: true }).waitFor();
    // The service is unreachable for the write.
    await context.route(`${API_ORIGIN}/v1/preferences`, (route) =>
      route.request().method() === 'PATCH' ? route.abort('connectionrefused') : route.fallback(),
    );
    await page.getByRole('button', { name: /Roast/ }).click();
    await page.getByText("Couldn't save your theme. It's applied here, and we'll retry.").waitFor();
    await shot(page, 'theme-save-failed');
    assert.equal((await call('GET', '/v1/preferences')).colorPalette, 'americana');

    // The program starts again with the service back: the fetched preferences still say
    // americana, the page keeps roast and stores it.
    await context.unroute(`${API_ORIGIN}/v1/preferences`);
    await page.reload();
    await page.getByRole('button', { name: /Roast/, pressed: true }).waitFor();
    for (let tries = 0; (await call('GET', '/v1/preferences')).colorPalette !== 'roast'; tries++) {
      assert.ok(tries < 200, 'the pending palette reached the service');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await page.waitForFunction(() => localStorage.getItem('korvel.theme.pending') === null);
    assert.equal(await page.evaluate(() => localStorage.getItem('korvel.theme.palette')), 'roast');
  } finally {
    await context.close();
  }
});
