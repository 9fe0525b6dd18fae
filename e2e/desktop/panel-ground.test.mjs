// The capture panel on a desktop without a compositor, where a window cannot be see-through:
// from the shortcut on, the panel shows its ground or its page, never the black that a
// transparent window shows there. Leaves the pictures in the results folder.
import assert from 'node:assert/strict';
import { mkdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { blackPixels, buildDir, copyText, pressKeys, startCaptureDesktop } from './capture-support.mjs';

const results = path.join(buildDir, 'results', 'panel-ground');
// Where the panel opens on the 1920 by 1080 screen, at its first size.
const PANEL_PLACE = '680x420+620+86';

test('without a compositor the opening panel shows no black', { timeout: 180000 }, async (t) => {
  const { desktop, env } = await startCaptureDesktop(t);
  await rm(results, { recursive: true, force: true });
  await mkdir(results, { recursive: true });
  const picture = async (name) => {
    const file = path.join(results, `${name}.png`);
    await desktop.x11('import', '-window', 'root', '-crop', PANEL_PLACE, '+repage', file);
    return file;
  };
  // The empty screen around the main window is black too: that much black is there before.
  const before = await blackPixels(await picture('before'));

  await copyText(env, 'Fernweh');
  await pressKeys(env, 'ctrl+shift+v');
  const started = Date.now();
  const pictures = [];
  while (Date.now() - started < 4000) {
    pictures.push(await picture(`after-${String(Date.now() - started).padStart(4, '0')}ms`));
  }
  for (const file of pictures) {
    const black = await blackPixels(file);
    assert.ok(black <= before + 500, `${path.basename(file)}: ${black} black pixels, ${before} before`);
  }
});
