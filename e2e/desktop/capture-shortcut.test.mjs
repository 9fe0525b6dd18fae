// The capture shortcut from a real key press to the capture panel: X key events
// from xdotool, clipboard texts from xclip, the panel found with xwininfo and the
// bridge commands called from the program's own pages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import {
  copyText,
  findCapturePanel,
  grabKey,
  isViewable,
  pressKeys,
  settingsFile,
  startCaptureDesktop,
  takenCapture,
  waitFor,
  waitForShownPanel,
} from './capture-support.mjs';
import { quietWindow } from './harness.mjs';

// Presses the keys and gives the clipboard-capture events that follow: waits until the
// `expected` number of events has arrived, then a moment more, to catch an extra one.
async function pressAndCollect(session, keys, expected) {
  const before = session.panel.events.length;
  await pressKeys(session.env, keys);
  await waitFor(() => session.panel.events.length >= before + expected, {
    what: `${expected} capture event(s) after ${keys}`,
  });
  await quietWindow();
  return session.panel.events.slice(before).map((e) => e.payload);
}

async function savedSettings(session) {
  return JSON.parse(await readFile(settingsFile(session.desktop), 'utf8'));
}

test('capture shortcut', { timeout: 300000 }, async (t) => {
  const session = await startCaptureDesktop(t);

  await t.test('a press captures the trimmed clipboard text once, at the top of the screen', async () => {
    await copyText(session.env, '  persistent effort \n');
    const events = await pressAndCollect(session, 'ctrl+shift+v', 1);
    assert.deepEqual(
      events,
      [{ text: 'persistent effort', sourceUrl: null }],
      'one event: the release captures nothing',
    );

    const shown = await waitForShownPanel(session.env, { at: [620, 86] });
    assert.deepEqual([shown.x, shown.y, shown.width], [620, 86, 680]);
    // The capture view fits the height to its words, within the host's bounds.
    assert.ok(shown.height >= 120 && shown.height <= 918, `height ${shown.height}`);

    assert.deepEqual(await takenCapture(session.panel), {
      text: 'persistent effort',
      sourceUrl: null,
    });
    assert.equal(await session.main.invoke('take_pending_capture'), null);

    assert.equal(await session.panel.invoke('hide_capture_panel'), true);
    assert.equal(await session.panel.invoke('hide_capture_panel'), false);
    assert.equal(await isViewable(session.env, shown.id), false);
  });

  await t.test(
    'the same clipboard captured twice opens the panel twice; an empty clipboard opens nothing',
    async () => {
      await copyText(session.env, 'Wort');
      assert.deepEqual(await pressAndCollect(session, 'ctrl+shift+v', 1), [
        { text: 'Wort', sourceUrl: null },
      ]);
      assert.deepEqual(await pressAndCollect(session, 'ctrl+shift+v', 1), [
        { text: 'Wort', sourceUrl: null },
      ]);
      await session.panel.invoke('hide_capture_panel');
      await session.panel.invoke('take_pending_capture');

      await copyText(session.env, ' \n\t ');
      assert.deepEqual(await pressAndCollect(session, 'ctrl+shift+v', 0), []);
      assert.equal(await session.panel.invoke('take_pending_capture'), null);
      const panel = await findCapturePanel(session.env);
      assert.equal(await isViewable(session.env, panel.id), false);
    },
  );

  await t.test('while suspended a press does nothing; resuming brings the shortcut back', async () => {
    await copyText(session.env, 'paused');
    assert.equal(await session.main.invoke('suspend_capture_shortcut'), null);
    assert.equal(await session.main.invoke('get_capture_shortcut'), 'CmdOrCtrl+Shift+V');
    assert.deepEqual(await pressAndCollect(session, 'ctrl+shift+v', 0), []);

    assert.equal(await session.main.invoke('resume_capture_shortcut'), null);
    assert.deepEqual(await pressAndCollect(session, 'ctrl+shift+v', 1), [
      { text: 'paused', sourceUrl: null },
    ]);
    await session.panel.invoke('hide_capture_panel');
  });

  await t.test('a refused change keeps the previous shortcut working and unsaved', async () => {
    const grabber = await grabKey(session.env, 'k', 'control', 'alt');
    try {
      const refusals = [
        ['Ctrl+Alt+K', /already taken by another program/],
        ['Ctrl+Nonsense', /^Error: unsupported key "Nonsense" in accelerator "Ctrl\+Nonsense"$/],
        ['   ', /^Error: empty shortcut$/],
      ];
      for (const [shortcut, error] of refusals) {
        await assert.rejects(session.main.invoke('set_capture_shortcut', { shortcut }), error, shortcut);
        assert.equal(await session.main.invoke('get_capture_shortcut'), 'CmdOrCtrl+Shift+V', shortcut);
      }
      await copyText(session.env, 'still here');
      assert.deepEqual(await pressAndCollect(session, 'ctrl+shift+v', 1), [
        { text: 'still here', sourceUrl: null },
      ]);
      await session.panel.invoke('hide_capture_panel');
      const labels = await session.menu.labels();
      assert.ok(labels.includes('Look Up Clipboard\t⌘⇧V'), labels.join(' | '));
      const saved = await savedSettings(session).catch(() => ({}));
      assert.equal(saved.captureShortcut, undefined);
    } finally {
      grabber.kill();
    }
  });

  await t.test('a new shortcut is trimmed, saved, shown in the tray and replaces the old one', async () => {
    assert.equal(
      await session.main.invoke('set_capture_shortcut', {
        shortcut: '  Alt+K  ',
      }),
      null,
    );
    assert.equal(await session.main.invoke('get_capture_shortcut'), 'Alt+K');
    assert.equal((await savedSettings(session)).captureShortcut, 'Alt+K');
    await session.menu.waitForLabels('the new shortcut in the tray', (l) =>
      l.includes('Look Up Clipboard\t⌥K'),
    );

    await copyText(session.env, 'neu');
    assert.deepEqual(await pressAndCollect(session, 'ctrl+shift+v', 0), [], 'the old shortcut is given back');
    assert.deepEqual(await pressAndCollect(session, 'alt+k', 1), [{ text: 'neu', sourceUrl: null }]);
    await session.panel.invoke('hide_capture_panel');
  });
});

test('capture shortcut at start-up', { timeout: 300000 }, async (t) => {
  const cases = [
    {
      name: 'a saved shortcut is registered',
      saved: 'Alt+K',
      keys: 'alt+k',
      shown: '⌥K',
    },
    {
      name: 'an unusable saved shortcut falls back to the default',
      saved: 'Ctrl+Nonsense',
      keys: 'ctrl+shift+v',
      shown: '⌘⇧V',
    },
    {
      name: 'an empty saved shortcut falls back to the default',
      saved: '',
      keys: 'ctrl+shift+v',
      shown: '⌘⇧V',
    },
  ];
  for (const { name, saved, keys, shown } of cases) {
    await t.test(name, async (t) => {
      const session = await startCaptureDesktop(t, {
        settings: { captureShortcut: saved },
      });
      await session.menu.waitForLabels('the shortcut in the tray', (l) =>
        l.includes(`Look Up Clipboard\t${shown}`),
      );
      await copyText(session.env, name);
      assert.deepEqual(await pressAndCollect(session, keys, 1), [{ text: name, sourceUrl: null }]);
      assert.equal((await savedSettings(session)).captureShortcut, saved, 'the saved text is left as it was');
    });
  }
});
